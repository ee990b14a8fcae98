#include "ScreenCatalogue.hpp"

#include "ShelfTileSamples.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/reusable/CarouselScreens.hpp"
#include "kartova/elements/reusable/bubbles/BubbleScreens.hpp"
#include "kartova/elements/widgets/FieldGallery.hpp"
#include "kartova/elements/widgets/IndicatorGallery.hpp"
#include "kartova/elements/widgets/WidgetGalleryLabels.hpp"
#include "kartova/shelf/BottomBarStatesScreen.hpp"
#include "kartova/shelf/ShelfNavigationBarScreens.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/strip/ShelfStripScreens.hpp"
#include "kartova/shelf/tile/ShelfTileScreens.hpp"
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
    registerShelfTileScreens(registry);
    registerShelfTileSamples(registry);
    registerShelfStripScreens(registry);
    registry.registerFixture("Shelf", "ShelfScrollView", installShelfTileSamples);
    registerShelfScreens(registry);
    // The shelf shows the first leaf category of the sample catalogue, with its pictures.
    registry.registerFixture("Shelf", "ShelfViewController", [](ui::ViewController& screen) {
        installShelfTileSamples(screen);
        showCategoryOnShelf(screen, "c1-1");
    });
    registerBottomBarStatesScreen(registry);
    registerShelfNavigationBarScreens(registry);
    registerSignInScreens(registry);
    registerSignInPageScreens(registry);
}

}  // namespace kartova::tools
