#include "ScreenCatalogue.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/reusable/CarouselScreens.hpp"
#include "kartova/elements/reusable/bubbles/BubbleScreens.hpp"
#include "kartova/elements/widgets/FieldGallery.hpp"
#include "kartova/elements/widgets/IndicatorGallery.hpp"
#include "kartova/elements/widgets/WidgetGalleryLabels.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "retailers/brenmoor/BrenmoorScreens.hpp"
#include "retailers/pastiel/PastielScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova::tools {

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    registerElementScreens(registry);
    registerCarouselScreens(registry);
    registerFieldGallery(registry);
    registerBubbleScreens(registry);
    registerBrenmoorScreens(registry);
    registerPastielScreens(registry);
    registerIndicatorGallery(registry);
    registerLabelGallery(registry);
    registerSignInScreens(registry);
    registerSignInPageScreens(registry);
}

}  // namespace kartova::tools
