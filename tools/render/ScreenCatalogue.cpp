#include "ScreenCatalogue.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& /*registry*/) {
    // No subsystem registers screens yet; each screen issue adds its subsystem's call here.
}

}  // namespace kartova::tools
