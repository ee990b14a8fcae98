#include "ScreenCatalogue.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "retailers/pastiel/PastielScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    registerElementScreens(registry);
    registerPastielScreens(registry);
}

}  // namespace kartova::tools
