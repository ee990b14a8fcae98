// The catalogue version keys of Constants: they follow the application id of the configuration,
// so they are defined here rather than in common/, which stays below config/.
#include "kartova/common/Constants.hpp"

#include "kartova/config/PlatformGetters.hpp"

#include <string>

namespace kartova {

std::string Constants::K_DataBaseBasedVersion() { return std::to_string(PlatformApplicationId()) + "dbBasedVersion"; }

std::string Constants::K_DataBaseLastVersion() { return std::to_string(PlatformApplicationId()) + "_dbLastVersion"; }

std::string Constants::K_InventoryLastVersion() {
    return std::to_string(PlatformApplicationId()) + "inventoryLastVersion";
}

}  // namespace kartova
