#include "ScreenCatalogue.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/bubbles/BubbleScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    registerElementScreens(registry);
    registerBubbleScreens(registry);
}

}  // namespace kartova::tools
