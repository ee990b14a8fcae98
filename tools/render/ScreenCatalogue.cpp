#include "ScreenCatalogue.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/widgets/IndicatorGallery.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    registerElementScreens(registry);
    registerIndicatorGallery(registry);
}

}  // namespace kartova::tools
