#include "ScreenCatalogue.hpp"

#include "ShelfTileSamples.hpp"

#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/reusable/CarouselScreens.hpp"
#include "kartova/elements/reusable/bubbles/BubbleScreens.hpp"
#include "kartova/elements/widgets/FieldGallery.hpp"
#include "kartova/elements/widgets/IndicatorGallery.hpp"
#include "kartova/elements/widgets/WidgetGalleryLabels.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/shelf/BottomBarStatesScreen.hpp"
#include "kartova/shelf/ShelfNavigationBarScreens.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/strip/ShelfStripScreens.hpp"
#include "kartova/shelf/tile/ShelfTileScreens.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "retailers/brenmoor/BrenmoorScreens.hpp"
#include "retailers/pastiel/PastielScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include "CatalogGenerator.hpp"
#include "foundation/FileLocations.hpp"

#include <filesystem>
#include <system_error>

namespace kartova::tools {

namespace {

// A small generated catalogue in the scratch folder, for screens that show real products.
void screenCatalogueInstallGeneratedCatalogue(ui::ViewController& /*screen*/) {
    catalog_generator::CatalogSpec spec;
    spec.products = 60;
    const auto file = foundation::FileLocations::documents() / "render-catalogue.kdb";
    catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
    Manager::platformRealmConfigurator(file);
    // Tiles without a downloaded picture show the platform's placeholder, which a real start-up
    // downloads with the platform configuration.
    std::error_code ignored;
    std::filesystem::copy_file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "files/Images/placeholder@2x.png",
                               foundation::FileLocations::bundleResources() / "place_holder.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace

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
    registry.registerFixture("Shelf", "ShelfScrollView", screenCatalogueInstallGeneratedCatalogue);
    registerShelfScreens(registry);
    // The shelf shows the first leaf category of the generated catalogue.
    registry.registerFixture("Shelf", "ShelfViewController", [](ui::ViewController& screen) {
        screenCatalogueInstallGeneratedCatalogue(screen);
        showCategoryOnShelf(screen, "c1-1");
    });
    registerBottomBarStatesScreen(registry);
    registerShelfNavigationBarScreens(registry);
    registerSignInScreens(registry);
    registerSignInPageScreens(registry);
    registerLaunchScreens(registry);
}

}  // namespace kartova::tools
