#include "ScreenCatalogue.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    registerElementScreens(registry);
}

}  // namespace kartova::tools
