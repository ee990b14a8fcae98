#include "kartova/shelfparts/ShelfScreen.hpp"

#include "kartova/common/PlatformId.hpp"
#include "kartova/config/PlatformGetters.hpp"

namespace kartova {

bool ShelfScreen::isHalvessaRetailer() { return PlatformApplicationId() == rawValue(PlatformId::halvessa); }

}  // namespace kartova
