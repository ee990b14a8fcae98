#include "ScreenCatalogue.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "retailers/brenmoor/BrenmoorScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    registerElementScreens(registry);
    registerBrenmoorScreens(registry);
}

}  // namespace kartova::tools
