#include "ScreenCatalogue.hpp"

#include "ScreenGallery.hpp"
#include "ShelfTileSamples.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/orders/OrderScreens.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/orders/OrdersViewController.hpp"
#include "kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "kartova/orders/OrderHistoryPopupView.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCell.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/views/CollectionView.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketScreens.hpp"
#include "kartova/basket/BasketView.hpp"
#include "ui/text/TextField.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/basket/MessagesScreens.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/carts/AvatarImageUtility.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/popups/CheckoutPopupScreens.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/PurchaseAddressesPopupView.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/checkout/views/CheckoutHeaderScreens.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "kartova/checkout/views/FinishViewPage.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "foundation/Date.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "demobackend/PriceService.hpp"
#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "security/Keychain.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/CategoryFilterScreens.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/SerialWork.hpp"
#include "kartova/categories/CategoryScreens.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/base/ElementScreens.hpp"
#include "kartova/elements/reusable/CarouselScreens.hpp"
#include "kartova/elements/reusable/bubbles/BubbleScreens.hpp"
#include "kartova/elements/widgets/FieldGallery.hpp"
#include "kartova/elements/widgets/IndicatorGallery.hpp"
#include "kartova/elements/widgets/WidgetGalleryLabels.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "kartova/home/HomePageService.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/launch/SelectPlatformViewController.hpp"
#include "kartova/media/MediaPickerScreens.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/profile/PaymentCardScreens.hpp"
#include "kartova/profile/ProfileCardScreens.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/profile/BasicEditUserPopupView.hpp"
#include "kartova/profile/ProfileAccountScreens.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorAddressPopupScreens.hpp"
#include "kartova/productinfo/ProductInfoScreens.hpp"
#include "kartova/shelf/BottomBarStatesScreen.hpp"
#include "kartova/shelf/ShelfNavigationBarScreens.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/productinfo/ProductPanoramaManager.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/profile/ProfileViewScreens.hpp"
#include "kartova/profile/ProfileEditScreens.hpp"
#include "kartova/richcontent/RichContentScreens.hpp"
#include "kartova/richcontent/RichContentView.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/richcontent/YouTubePlayerView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"
#include "retailers/velmstad/leaflet/FolderWebView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "location/Location.hpp"
#include "ProfileTabSamples.hpp"
#include "StorePickerSamples.hpp"
#include "BrenmoorCellSamples.hpp"
#include "HomeCellSamples.hpp"
#include "objectdb/Database.hpp"
#include "kartova/shelf/search/SearchScreens.hpp"
#include "kartova/shelf/strip/ShelfStripScreens.hpp"
#include "kartova/shelfparts/tile/ShelfTileScreens.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "retailers/brenmoor/BrenmoorScreens.hpp"
#include "retailers/brenmoor/checkout/BrenmoorSummaryViewController.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "retailers/pastiel/PastielScreens.hpp"
#include "retailers/velmstad/VelmstadScreens.hpp"
#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"
#include "render/ImageContext.hpp"
#include "render/ScreenShots.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"
#include "capture/CaptureDevice.hpp"
#include "foundation/Log.hpp"
#include "media/Authorization.hpp"
#include "media/PhotoAssets.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include "CatalogGenerator.hpp"
#include "GeneratedCatalogues.hpp"
#include "demobackend/DemoBackend.hpp"
#include "demobackend/Gazetteer.hpp"
#include "kartova/util/URLRequestParameters.hpp"
#include "demobackend/Packshots.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "location/Location.hpp"
#include "objectdb/Database.hpp"
#include "foundation/FileLocations.hpp"
#include "ui/images/Image.hpp"
#include "web/PlayerEngine.hpp"
#include "web/WebView.hpp"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace kartova::tools {

namespace {

// A home page picture as the demo backend serves it, decoded once per process for each address,
// language and scale, drawn and encoded once per gallery's shared folder: many screens show the
// same cards and banners, and a picture costs more to draw and encode than the screen that shows it.
std::shared_ptr<ui::Image> screenCatalogueHomePicture(const std::string& path, const std::string& language, double scale) {
    static std::map<std::tuple<std::string, std::string, double>, std::shared_ptr<ui::Image>> drawn;
    const auto key = std::make_tuple(path, language, scale);
    if (const auto found = drawn.find(key); found != drawn.end()) return found->second;
    const auto png = gallerySharedBytes(gallerySharedName("home picture\x1f" + path + '\x1f' + language, "png"),
                                        [&] { return demo::homePagePicturePng(path, language); });
    std::shared_ptr<ui::Image> image;
    if (!png.empty()) image = ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), scale);
    drawn.emplace(key, image);
    return image;
}

// The catalogue installed last, for the fixtures that draw more of its pictures.
static const catalog_generator::Catalog* installedCatalogue = nullptr;

// A small generated catalogue in the scratch folder, for screens that show real products. Once
// per home: a popup drawn over its page finds the catalogue the page installed (a second one
// would be written over the open file).
void screenCatalogueInstallCatalogue(bool withRoot) {
    static std::pair<std::filesystem::path, bool> installedFor;
    const auto home = std::make_pair(foundation::FileLocations::documents(), withRoot);
    if (installedFor == home && db::Database::open()) return;
    installedFor = home;
    catalog_generator::CatalogSpec spec;
    spec.products = 60;
    spec.rootCategory = withRoot;
    // A Hebrew reader's catalogue names its aisles, promotions and attributes in Hebrew.
    spec.language = Utilities::isRTL() ? "he" : "en";
    const auto file = foundation::FileLocations::documents() / "render-catalogue.kdb";
    const auto& catalog = writeGeneratedCatalogue(spec, file);
    installedCatalogue = &catalog;
    Manager::platformRealmConfigurator(file);
    keepForTheDrawing(db::Database::open());
    // The products' pictures and the promotions' icons, as the demo backend serves them.
    cacheSamplePackshots(catalog);
    cacheSamplePromotionIcons();
}

void screenCatalogueInstallGeneratedCatalogue(ui::ViewController& /*screen*/) { screenCatalogueInstallCatalogue(false); }

// The generated catalogue with its packs' pictures, for the banner that offers one.
static void screenCatalogueInstallCatalogueWithPacks(ui::ViewController& /*screen*/) {
    screenCatalogueInstallCatalogue(false);
    if (installedCatalogue) cacheSamplePackPictures(*installedCatalogue);
}

// The order screens share one catalogue: the details drawn over the carousel find the one the
// carousel installed (a second one would clash with it).
static void installOrdersCatalogue() {
    if (const auto catalogue = db::Database::open(); catalogue && catalogue->objects<Product>().count() > 0) return;
    screenCatalogueInstallCatalogue(false);
}

// The demo backend's order history over the first available products of that catalogue, in
// the drawing's language.
static std::vector<Json> installOrdersSampleHistory() {
    installOrdersCatalogue();
    std::vector<std::string> ids;
    if (const auto catalogue = db::Database::open()) {
        const auto products = catalogue->objects<Product>().filter("productInventoryAvailable == true");
        for (std::size_t i = 0; i < products.count() && ids.size() < 8; ++i) ids.push_back(products[i].productId());
    }
    const auto now = static_cast<std::int64_t>(foundation::Date::now().secondsSince1970);
    const auto history = demo::sampleOrderHistory(ids, 1001, now, Utilities::isRTL());
    return std::vector<Json>(history.begin(), history.end());
}

void screenCatalogueInstallCategories() {
    screenCatalogueInstallCatalogue(true);
}

// The filters the demo platform offers (promotions and brands, with the price, rating and brand
// filters every platform has), stored as its configuration leaves them, over the catalogue.
void screenCatalogueInstallPlatformFilters() {
    screenCatalogueInstallCategories();
    std::ifstream file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "brenmoor-platform-config.json");
    const auto config = Json::parse(file, nullptr, false);
    if (!config.is_object() || !config.contains("platformData")) return;
    Manager::defaultsSave(config["platformData"].value("filter_types", Json::array()), Platform::Data::Filters::path,
                          DataStorageIdentificators::platform);
}
// Moves the main clock in small steps, giving what the query thread hands back a moment of real
// time to land, until `done` holds (a drill-down settled, a filter page filled, the shelf moved
// to a choice); false when it never does.
bool screenCataloguePumpUntil(const std::function<bool()>& done, int steps = 100) {
    auto& queue = dispatch::MainQueue::shared();
    for (int step = 0; step < steps; ++step) {
        if (done()) return true;
        dispatch::waitUntilBackgroundIdle(2);
        dispatch::waitUntilSerialQueuesIdle(2);
        if (queue.runUntil(done, 0.05)) return true;
        queue.advance(0.1);
    }
    return done();
}

std::shared_ptr<CategoriesView> screenCatalogueBrowserPage(const ShelfViewController& shelf) {
    if (!shelf.categoriesVC || shelf.categoriesVC->views.empty()) return nullptr;
    return std::dynamic_pointer_cast<CategoriesView>(shelf.categoriesVC->views.back());
}

// Taps the first item of the browser's shown page that `wanted` takes, as a finger picks it
// through the page's grid, and waits until the browser has settled and, when the choice shows
// products (`movesShelf`: a category or a filter value, not a group of filters), until the shelf
// under it shows them.
bool screenCatalogueTapBrowserItem(ShelfViewController& shelf,
                                   const std::function<bool(const CategoryViewProtocol::Node&)>& wanted,
                                   bool movesShelf) {
    const auto page = screenCatalogueBrowserPage(shelf);
    if (!page || !page->collection) return false;
    for (std::size_t i = 0; i < page->catArray.size(); ++i) {
        const auto node = page->catArray[i];
        if (!node || !wanted(node)) continue;
        const auto indexPath = ui::IndexPath::forItem(static_cast<long>(i), 0);
        page->collection->selectItem(indexPath, false, ui::scrollPositionNone);
        page->didSelectItemAt(*page->collection, indexPath);
        const auto browser = shelf.categoriesVC;
        const bool settled = screenCataloguePumpUntil([&] {
            return !browser->isInTransition() && !shelf.stateChangeInProgress &&
                   (!movesShelf || shelf.currentCategoryID == node->categoryId());
        });
        // The strip's move to the choice's products ends.
        screenCataloguePumpUntil([] { return false; }, 6);
        return settled;
    }
    return false;
}

// What the category panel shows over the shelf when it is drawn.
enum class CategoryPanelSample { levels, filters, filterValues };

// The shopper's taps on the shelf: the bar's categories button, the categories of `path` in
// turn, then the filter button (the filters of the last category's products) and, for the
// values, the filter with most values and its first value.
void screenCatalogueTapCategoryPanel(ShelfViewController& shelf, const std::vector<std::string>& path,
                                     CategoryPanelSample shown) {
    shelf.openCats();
    if (!screenCataloguePumpUntil([&] {
            return shelf.currentState() == ShelfViewControllerState::categoryViewState && !shelf.stateChangeInProgress &&
                   screenCatalogueBrowserPage(shelf);
        })) {
        return;
    }
    for (const auto& id : path) {
        if (!screenCatalogueTapBrowserItem(shelf, [&](const auto& node) { return node->categoryId() == id; }, true)) return;
    }
    if (shown == CategoryPanelSample::levels) return;
    shelf.filterButtonAction();
    const auto filled = [&] {
        const auto page = screenCatalogueBrowserPage(shelf);
        return page && page->mainCategory && page->mainCategory->isFilter() && page->catArray.size() > 1 &&
               !shelf.categoriesVC->isInTransition();
    };
    if (!screenCataloguePumpUntil(filled) || shown == CategoryPanelSample::filters) return;
    CategoryViewProtocol::Node group;
    for (const auto& node : screenCatalogueBrowserPage(shelf)->catArray) {
        if (!node || !node->isSubCategoriesExist() || !node->isAvalible()) continue;
        if (!group || node->subCategories().size() > group->subCategories().size()) group = node;
    }
    if (!group || !screenCatalogueTapBrowserItem(shelf, [&](const auto& node) { return node == group; }, false)) return;
    // Down to a page of values (a long list of brands is first split by their letters).
    const auto isValue = [](const CategoryViewProtocol::Node& node) {
        const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(node);
        return filter && !filter->isSubCategoriesExist() && filter->isAvalible() &&
               !filter->hasType(FilterAttributeType::Kind::clearAll);
    };
    for (int depth = 0; depth < 3; ++depth) {
        const auto page = screenCatalogueBrowserPage(shelf);
        if (!page) return;
        if (std::any_of(page->catArray.begin(), page->catArray.end(), isValue)) {
            screenCatalogueTapBrowserItem(shelf, isValue, true);
            return;
        }
        const auto opensLevel = [](const auto& node) { return node->isSubCategoriesExist() && node->isAvalible(); };
        if (!screenCatalogueTapBrowserItem(shelf, opensLevel, false)) return;
    }
}

// The category browser where the shopper meets it: in the shelf's panel over the root shelf of
// the generated tree, opened and driven by the shopper's taps.
void screenCatalogueOpenCategoryPanel(ui::ViewController& screen, std::vector<std::string> path, CategoryPanelSample shown) {
    if (shown == CategoryPanelSample::levels) {
        screenCatalogueInstallCategories();
    } else {
        screenCatalogueInstallPlatformFilters();
    }
    showCategoryOnShelf(screen, Manager::DBGetRootCategory().categoryId());
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf, path = std::move(path), shown] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (!shelf) return;
        screenCatalogueTapCategoryPanel(*shelf, path, shown);
        // A moment later, as the shopper looks at it: the strip's position bar, shown while the
        // strip moved, has faded.
        screenCataloguePumpUntil([] { return false; }, 20);
    });
}

// The catalogue with a shopper's favourites: one product of each of three aisles she shops in,
// the bread, the fruit and the drinks, not the one their own tiles lead with (without marked
// favourites the favourites tile falls back to the catalogue's first products, which the
// promotions tile shows too).
void screenCatalogueInstallFavourites() {
    screenCatalogueInstallCategories();
    // Her marks are kept with her account, on the device.
    Manager::DBGetCurrentUser(true);
    const auto aisles = Manager::DBGetRootCategory().sortedChildren();
    for (const std::size_t index : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        if (index >= aisles.size()) continue;
        const auto products = aisles[index].getProducts(true);
        if (products.count() > 1) Manager::setFavorite(true, products.at(1).productId(), false);
    }
}

// The retailer's club logo as its club prints it: the shop's mark beside the club's wordmark, a
// picture of its own (the bare mark alone is the application's icon, which the bar shows too).
std::shared_ptr<ui::Image> screenCatalogueClubLogo() {
    const auto images = std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "files" / "Images";
    const auto mark = ui::Image::fromFile(images / "logoLarge@3x.png");
    render::ImageContext context({260, 80}, false, 3);
    auto& drawing = context.context();
    if (mark) drawing.drawImage(*mark, {0, 4, 72, 72});
    ui::TextDrawStyle name;
    name.font = ui::Font::boldSystem(30);
    name.color = ui::Color::rgb255(11, 110, 79);
    drawing.drawText(ui::AttributedString("Brenmoor"), {82, 6, 178, 42}, name);
    ui::TextDrawStyle club;
    club.font = ui::Font::boldSystem(20);
    club.color = ui::Color::rgb255(201, 130, 0);
    drawing.drawText(ui::AttributedString("CLUB"), {84, 48, 176, 28}, club);
    return context.image();
}

// Another retailer's theme as its first launch leaves it: its file among the SDK's themes, in
// front of the demo's lists (which answer what it leaves out), and active.
void screenCatalogueUseRetailerTheme(const std::string& name) {
    const auto file = std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "files" / "Themes" / (name + ".json");
    const auto folder = RMUtilities::getResourcesFolder(ResourceDirectories::themes);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(file, folder / (name + ".json"), std::filesystem::copy_options::overwrite_existing, error);
    if (error) return;
    auto& resources = ResourceManager::shared();
    resources.registerAndAddTheme(name, 2, false);
    resources.remplaceAllVariablesInLists(true, {});
    if (const auto theme = RegisteredThemes::theme(name)) ThemeManager::switchTheme(*theme, true);
    dispatch::MainQueue::shared().drain();
}

// The browser's first level with a logo tile: the second aisle holds the retailer's own
// products and is shown as the retailer's club logo, as the image loader would fetch it.
void screenCatalogueInstallLogoCategory() {
    screenCatalogueInstallCategories();
    const auto catalogue = db::Database::open();
    if (!catalogue) return;
    const std::string logo = "https://demo.kartova.invalid/images/brenmoor-club-logo.png";
    if (auto picture = screenCatalogueClubLogo()) KVImageDownloader::cache().setObject(logo, std::move(picture));
    catalogue->write([&] {
        const auto retailers = catalogue->objects<Retailer>();
        if (retailers.count() == 0) return;
        const auto name = retailers[0].retailerName();
        catalogue->create("Retailer", {{"retailerId", retailers[0].retailerId()}, {"retailerClubLogo", logo}},
                          db::UpdatePolicy::modified);
        catalogue->create("Categories", {{"categoryId", "c2"}, {"categoryName", name}, {"categoryViewType", 1}},
                          db::UpdatePolicy::modified);
    });
}

// The product drawer where the shopper meets it: raised over the shelf by a tap on the tile in
// the middle of the strip, the strip turned to the first product of the shelf's aisle with an
// attribute (one with a promotion when there is one), with the demo platform's attribute
// metadata and the drawer's sections switched on.
void screenCatalogueShowProductInfo(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    std::ifstream file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "brenmoor-platform-config.json");
    const auto config = Json::parse(file, nullptr, false);
    if (config.is_object()) MetadataManager::handeMetaData(config["platformData"].value("info_page_meta", Json::array()));
    for (const auto key : {Platform::Modules::K_Rating_Support, Platform::Modules::K_Comments_Support,
                           Platform::Modules::K_Alternative_Products_Support}) {
        Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
    }
    showCategoryOnShelf(screen, "c1-1");
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        const auto strip = shelf ? shelf->shelfView.lock() : nullptr;
        if (!strip) return;
        std::optional<std::int64_t> chosen;
        for (std::int64_t i = 0; i < shelf->dataManager.itemsCount(); ++i) {
            const auto product = shelf->dataManager.getProduct(i);
            if (product.productAttributes().size() == 0) continue;
            const auto promotions = product.getProductPromotions();
            if (promotions && !promotions->isEmpty()) {
                chosen = i;
                break;
            }
            if (!chosen) chosen = i;
        }
        if (chosen) strip->scrollToIndex(static_cast<int>(*chosen), false, false, 0);
        // The strip's position bar, shown while it turned, fades before the shopper taps.
        screenCataloguePumpUntil([] { return false; }, 16);
        const auto product = shelf->getCentralProduct();
        if (!shelf->getCenterShelfView() || !product) return;
        shelf->shelfDidSelectProduct(*product, *strip);
        // The drawer rises and shows what it loads for the product.
        screenCataloguePumpUntil([] { return false; }, 12);
    });
}

// The demo backend's Brenmoor home page with its pictures, over the generated catalogue.
void screenCatalogueInstallHomePage(ui::ViewController& screen) {
    screenCatalogueInstallGeneratedCatalogue(screen);
    std::ifstream file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "brenmoor-platform-config.json");
    const auto configuration = Json::parse(file, nullptr, false);
    // The catalogue is there: the shelf strip shows its products and the button leads to the shelf.
    const auto database = CustomizationLayer::current()->dataBaseManager();
    database->dbState = DefaultDataBaseManager::DataBaseState::prepared;
    database->isDataBaseUpdated = true;
    installHomePageSample(configuration, [](const std::string& path) -> std::shared_ptr<const ui::Image> {
        return screenCatalogueHomePicture(path, Utilities::isRTL() ? "he" : "en", 2);
    });
}

// The home page of a shopper who lets the app know where they are: a kilometre south of a
// generated store (the second), nearer it than any other, whose address carries its town, so the
// store card shows it with its map.
void screenCatalogueInstallNearestStore(ui::ViewController& screen) {
    screenCatalogueInstallHomePage(screen);
    const auto catalogue = db::Database::open();
    if (!catalogue) return;
    auto stores = catalogue->objects<Store>().filter("storeName <> 'ONLINE'");
    if (stores.count() == 0) return;
    auto store = stores[stores.count() > 1 ? 1 : 0];
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    location::LocationManager::setDeviceLocation(location::Location(store.storeLatitude() - 0.009, store.storeLongitude()));
}

// Four rich contents over the sample shelf's products (three articles and a shoppable video),
// their pictures in the image cache as a download would leave them.
void screenCatalogueInstallRichContents() {
    const auto catalogue = db::Database::open();
    if (!catalogue) return;
    struct Sample {
        std::int64_t id;
        const char* type;
        const char* title;
        const char* body;
        const char* picture;
        std::vector<const char*> products;
    };
    // A Hebrew reader's catalogue carries its contents in Hebrew, titled as short as their
    // covers' headlines: the shelf's bar and the pages' top bar show a title in one line.
    const bool hebrew = Utilities::isRTL();
    const std::vector<Sample> samples{
        {1, "article", hebrew ? "מרקי חורף" : "Winter soups",
         hebrew ? "https://content.brenmoor.example/articles/winter-soups.he.html"
                : "https://content.brenmoor.example/articles/winter-soups.html",
         "/img/home/article-1.png", {"100003", "100004", "100005", "100006"}},
        {2, "article", hebrew ? "טרי מהמשק" : "Fresh from the farm", "", "/img/home/article-3.png",
         {"100007", "100008", "100009"}},
        {3, "article", hebrew ? "רעיונות לארוחת בוקר" : "Breakfast ideas",
         "https://content.brenmoor.example/articles/breakfast-ideas.html", "/img/home/article-2.png", {"100010", "100011"}},
        {4, "video", hebrew ? "טיפים למטבח" : "Kitchen tips", "",
         "/img/home/video-2.png", {"100012", "100013"}},
    };
    catalogue->write([&] {
        for (const auto& sample : samples) {
            Json entries = Json::array();
            std::int64_t order = 0;
            for (const auto* product : sample.products) {
                entries.push_back({{"contentProductId", sample.id * 100 + order},
                                   {"contentProduct", {{"productId", product}}},
                                   {"contentProductOrder", order}});
                ++order;
            }
            const std::string picture = std::string("http://content.invalid") + sample.picture;
            Json record{{"contentId", sample.id}, {"contentType", sample.type}, {"contentTitle", sample.title},
                        {"contentBodyUrl", sample.body}, {"contentImageUrl", picture}, {"contentProducts", entries}};
            if (std::string_view(sample.type) == "video") {
                // The video shows its products at seconds 4 and 9.
                Json marks = Json::array();
                std::int64_t second = 4;
                for (const auto* product : sample.products) {
                    marks.push_back({{"videoProductId", sample.id * 100 + second}, {"product", {{"productId", product}}},
                                     {"productTime", second}});
                    second += 5;
                }
                record["contentVideos"] = Json::array({{{"videoId", "Kt5mBrk7Qx0"}, {"videoProducts", marks}}});
            }
            catalogue->create("Content", record, db::UpdatePolicy::modified);
            if (auto image = screenCatalogueHomePicture(sample.picture, Utilities::isRTL() ? "he" : "en", 2)) {
                KVImageDownloader::cache().setObject(picture, std::move(image));
            }
        }
    });
    ContentManager::main().loadedContent.reset();
    ContentManager::main().focusedContent.reset();
}

// The generated catalogue with its rich contents in the drawing's language, as a demo backend
// serves them: the contents' relative addresses resolve against it, and their covers are the
// pictures it serves for those addresses.
static void screenCatalogueInstallGeneratedRichContents() {
    static std::unique_ptr<demo::DemoBackend> backend;
    backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = KARTOVA_DEMO_FIXTURES});
    if (!backend->start()) return;
    Constants::setURL_API(backend->apiURL());
    catalog_generator::CatalogSpec spec;
    spec.products = 60;
    spec.richContents = true;
    spec.language = Utilities::isRTL() ? "he" : "en";
    const auto file = foundation::FileLocations::documents() / "render-contents-catalogue.kdb";
    const auto& catalog = writeGeneratedCatalogue(spec, file);
    Manager::platformRealmConfigurator(file);
    cacheSamplePackshots(catalog);
    for (const auto& content : catalog.contents) {
        if (auto image = screenCatalogueHomePicture(content.imagePath, spec.language, 2)) {
            KVImageDownloader::cache().setObject(backendAddress(content.imagePath), std::move(image));
        }
    }
    ContentManager::main().loadedContent.reset();
    ContentManager::main().focusedContent.reset();
}

// The stacked shelves over the generated tree with its root: the rows of stage two (worked out
// here at once, as a catalogue load leaves them), opened on the second row's first product.
void screenCatalogueShowMultiShelf(ui::ViewController& screen) {
    screenCatalogueInstallCatalogue(true);
    if (const auto catalogue = db::Database::open()) MultiShelfHelper::assembleStageTwo(Manager::stageTwoWalk(2, *catalogue));
    auto* multi = dynamic_cast<MultiShelfViewController*>(&screen);
    const auto& rows = MultiShelfHelper::platformCategories();
    if (!multi || rows.size() < 2) return;
    const auto ids = MultiShelfHelper::rowProducts(rows[1]);
    multi->focusedCategory = rows[1].categoryId();
    multi->focusedPRD = ids.size() > 2 ? ids[1] : std::string(emptyStringID);
}

// The shelf with its rich content panel open at the partial height on the first content.
void screenCatalogueOpenRichContentPanel(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    screenCatalogueInstallRichContents();
    showCategoryOnShelf(screen, "c1-1");
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf] {
        if (const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock())) {
            shelf->showHideRichContent(false, 0, false, true, false);
        }
    });
}

// The page's web view answers its load with the body the backend serves for its address.
void screenCatalogueAnswerBody(const std::shared_ptr<RichContentView>& page, const std::string& html) {
    if (!page || !page->bottomWebView || !page->bottomWebView->isLoading()) return;
    page->bottomWebView->commitNavigation(html);
    page->bottomWebView->finishNavigation();
}

// The first article full size over the shelf, its body as the backend serves it.
void screenCatalogueOpenRichContentArticle(ui::ViewController& screen) {
    screenCatalogueOpenRichContentPanel(screen);
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.55, [weakShelf] {
        if (const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock())) shelf->openFullSize();
    });
    Utilities::delay(0.6, [weakShelf] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (!shelf || !shelf->richContentVC) return;
        screenCatalogueAnswerBody(shelf->richContentVC->getCurrentRichContentView(),
                                  demo::richContentArticleHTML(Utilities::isRTL() ? "winter-soups.he" : "winter-soups"));
    });
}

// The shoppable video's page over the shelf once its player is ready: the video service's page
// loaded, with the video's length and its poster, a frame of the video the content's picture shows.
void screenCatalogueOpenRichContentVideo(ui::ViewController& screen) {
    screenCatalogueOpenRichContentPanel(screen);
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.55, [weakShelf] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (!shelf || !shelf->richContentVC) return;
        if (const auto index = Manager::richContentIndexById(4)) shelf->richContentVC->richContentScrollToIndex(static_cast<int>(*index) + 1);
    });
    Utilities::delay(0.7, [weakShelf] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        const auto page = shelf && shelf->richContentVC ? shelf->richContentVC->getCurrentRichContentView() : nullptr;
        if (!page || !page->youtubePlayer || !page->object) return;
        const auto& web = page->youtubePlayer->webView();
        if (web->isLoading()) web->finishNavigation();
        auto& player = web->playerEngine();
        player.setDuration(95);
        player.setPoster(KVImageDownloader::cache().object(page->object->contentImageUrl()));
        player.pageReady();
    });
}

// The Velmstad variant's leaflet over the shelf at the partial height: its cover, the panel's
// three lines and the close-leaflet button.
void screenCatalogueOpenVelmstadLeaflet(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    const auto catalogue = db::Database::open();
    if (catalogue) {
        const std::string picture = "http://content.invalid/img/home/leaflet-1.png";
        catalogue->write([&] {
            catalogue->create("Content",
                              {{"contentId", 7},
                               {"contentType", "magazine"},
                               {"contentTitle", Utilities::isRTL() ? "העלון של השבוע" : "This week's leaflet"},
                               {"contentBodyUrl", VelmstadSites::leafletRootHTTPS},
                               {"contentImageUrl", picture},
                               {"contentProducts", Json::array()}},
                              db::UpdatePolicy::modified);
        });
        if (auto image = screenCatalogueHomePicture("/img/home/leaflet-1.png", "en", 2)) {
            KVImageDownloader::cache().setObject(picture, std::move(image));
        }
    }
    ContentManager::main().loadedContent.reset();
    ContentManager::main().focusedContent.reset();
    showCategoryOnShelf(screen, "c1-1");
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf] {
        if (const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock())) {
            shelf->showHideRichContent(false, 0, false, true, false);
        }
    });
}

// The shelf's focused basket with a few of the shown category's products, reloaded in its drawer.
void screenCatalogueFillShelfBasket(ShelfViewController& shelf) {
    const auto drawer = shelf.cartView.lock();
    const auto basket = drawer ? drawer->focusedBasket() : std::nullopt;
    const auto carts = CartsManager::current();
    if (!basket || !carts) return;
    for (std::int64_t i = 0; i < 6 && i < shelf.dataManager.itemsCount(); ++i) {
        carts->addCartProduct(shelf.dataManager.getProduct(i).productId(), *basket, 1 + i % 2);
    }
    drawer->reloadData(false, false);
    drawer->updateBasketLabel(std::nullopt);
}

// The shelf while a tile is dragged: the drawer peeks up by one row of the basket.
void screenCatalogueShowCartPreview(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    showCategoryOnShelf(screen, "c1-1");
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (!shelf) return;
        screenCatalogueFillShelfBasket(*shelf);
        Utilities::delay(0.3, [weakShelf] {
            if (const auto shown = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock())) shown->showCartPreview();
        });
    });
}

// The open drawer while its basket's name is edited: the shelf cleared, the drawer on the keyboard.
void screenCatalogueRenameBasket(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    showCategoryOnShelf(screen, "c1-1");
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf] {
        const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (!shelf) return;
        // The basket is named in the drawing's language: under load, a basket of the drawing
        // before (the other language) has been seen to come back under its old name.
        if (const auto drawer = shelf->cartView.lock()) {
            const auto basket = drawer->focusedBasket();
            if (const auto carts = CartsManager::current(); basket && carts) carts->change(Cart::defaultName(), *basket);
        }
        screenCatalogueFillShelfBasket(*shelf);
        shelf->automaticMoveCart(true);
        Utilities::delay(0.5, [weakShelf] {
            const auto shown = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock());
            const auto drawer = shown ? shown->cartView.lock() : nullptr;
            const auto page = drawer && drawer->basketEngineView ? drawer->basketEngineView->getFocusedCell() : nullptr;
            if (page && page->cartNameLabel) page->cartNameLabel->becomeFirstResponder();
        });
    });
}

// The review card over the dimmed shelf.
void screenCatalogueShowReviewCard(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    showCategoryOnShelf(screen, "c1-1");
    std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
    Utilities::delay(0.05, [weakShelf] {
        if (const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock())) shelf->showRateView();
    });
}

// The frames of a product's panorama on the device, as a finished load leaves them: its package
// as the catalogue names it.
void screenCataloguePreparePanorama(const std::string& productId) {
    const auto folder = ProductPanoramaManager::panoramicVideosPath();
    demo::PanoramaPack pack{.brand = productId};
    if (const auto catalogue = db::Database::open()) {
        if (const auto product = Manager::DBGetProductByID(productId, catalogue.get())) {
            pack = {product->productName(), product->productBrand(), shelfTileSamplePackage(productId)};
        }
    }
    if (!folder || !demo::writePanoramaVideo(*folder / (productId + ".mp4"), pack)) return;
    auto finished = std::make_shared<std::promise<void>>();
    auto done = finished->get_future();
    auto once = std::make_shared<std::once_flag>();
    ProductPanoramaManager::shared().loadPanorama(productId).start(ProductPanoramaManager::Producer::ObserverType({
        .value = [finished, once](const ProductPanoramaManager::ProductPanoramaDetails& details) {
            if (details.paths.imagesPath) std::call_once(*once, [&] { finished->set_value(); });
        },
        .failed = [finished, once](const KovaError&) { std::call_once(*once, [&] { finished->set_value(); }); },
    }));
    done.wait_for(std::chrono::seconds(20));
}

// A product with a panorama whose frames are on the device, as a finished load leaves them.
void screenCataloguePrepareTurningProduct(ui::ViewController& screen) {
    installShelfTileSamples(screen);
    screenCataloguePreparePanorama("100000");
}

// The viewer by name, over the shelf's sample catalogue whose first boxed product has a panorama,
// its frames ready: the viewer picks that product, as it would on the shelf (the turning one
// shows the backend's first product, a bottle).
std::shared_ptr<ui::ViewController> screenCatalogueMakePanoramaViewer() {
    const auto placeholder = std::make_shared<ui::ViewController>();
    installShelfTileSamples(*placeholder);
    std::string productId;
    if (const auto catalogue = db::Database::open()) {
        const auto products = catalogue->objects<Product>().filter("productInventoryAvailable == true AND productMeasure == 0");
        for (std::size_t i = 0; i < products.count() && productId.empty(); ++i) {
            const auto variants = products[i].productVariants();
            if (variants.count() == 0 || products[i].productId() == "100000" ||
                shelfTileSamplePackage(products[i].productId()) != 0) {
                continue;
            }
            auto first = variants[0];
            catalogue->write([&] { first.set("productVariantHas360", true); });
            productId = products[i].productId();
        }
    }
    if (productId.empty()) return std::make_shared<ProductPanoramicViewController>("-999", nullptr);
    screenCataloguePreparePanorama(productId);
    return std::make_shared<ProductPanoramicViewController>(productId, nullptr);
}

// The checkout of a signed-in shopper's ten-line basket over the generated catalogue, priced by
// a demo backend on loopback that lives as long as the tool.
std::shared_ptr<DefaultPurchaseCustomizationLayer> screenCatalogueOpenCheckout() {
    screenCatalogueInstallCatalogue(false);
    auto catalogue = db::Database::open();
    if (!catalogue) return nullptr;
    if (catalogue->objects<Retailer>().count() == 0) {
        catalogue->write([&] { catalogue->create("Retailer", {{"retailerId", 1}}, db::UpdatePolicy::modified); });
    }
    static std::unique_ptr<demo::DemoBackend> backend;
    const auto file = foundation::FileLocations::documents() / "render-catalogue.kdb";
    // The promotions in force on the shopper's clock, as the device prices the basket.
    const double now = dispatch::MainQueue::shared().clockPtr()->wallTime();
    auto prices = std::make_shared<demo::PriceCatalogueStore>(
        demo::loadPriceCatalogue(file, now).value_or(demo::PriceCatalogue{}));
    backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = KARTOVA_DEMO_FIXTURES});
    backend->addService(demo::makePriceService(prices));
    if (!backend->start()) return nullptr;
    Constants::setURL_API(backend->apiURL());
    if (const auto account = backend->state().createUser("shopper@brenmoor.co.il", "render")) {
        Manager::getKeychain().set(backend->state().issueToken(*account), "userToken");
    }
    if (auto user = Manager::DBGetCurrentUser(true); user && user->anonymous()) {
        if (auto users = Manager::getLocalDB()) users->write([&] { user->set("anonymous", false); });
    }
    auto carts = CartsManager::current();
    if (!carts) return nullptr;
    carts->setUser(Manager::DBGetCurrentUser(false));
    const auto results = carts->fetchCarts(true);
    if (!results || results->count() == 0) return nullptr;
    const Cart cart = (*results)[0];
    const auto products =
        catalogue->objects<Product>().filter("productInventoryAvailable == true AND productIsActive == true");
    for (std::size_t i = 0; i < products.count() && i < 10; ++i) {
        carts->addCartProduct(products[i].productId(), cart, static_cast<std::int64_t>(1 + i % 3));
    }
    ActivationService::current()->setActive(cart);
    const auto root = CustomizationLayer::current();
    auto purchase = root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer())
                         : nullptr;
    if (!purchase) return nullptr;
    // The platform's top logo, served by the demo backend, heads the checkout.
    Manager::defaultsSave(Json(backend->baseURL() + "/Images/logo@3x.png"), Platform::Images::K_Top_Logo_Url,
                          DataStorageIdentificators::platform);
    purchase->createPurchaseObject();
    if (purchase->page().value() != DefaultPurchaseCustomizationLayer::Page::checkout) purchase->nextPage();
    return purchase;
}

// The rendered checkout, opened and, with `pricedFirst`, priced by the backend before the screen
// loads: a page that does not ask for prices itself (the summary and its header) reads them as
// the checkout page left them.
static void showCheckoutPriced(ui::ViewController& screen, bool pricedFirst) {
    const auto purchase = screenCatalogueOpenCheckout();
    if (!purchase) return;
    if (const auto checkout = DefaultCheckoutManager::manager().current(); checkout && pricedFirst) {
        bool priced = false;
        const auto pricing = checkout->performPriceCalculation().startWithValues([&priced](bool) { priced = true; });
        dispatch::MainQueue::shared().runUntil([&] { return priced; }, 10);
        pricing->dispose();
    }
    // The page asks for its prices as it loads (the pager makes its own checkout first); it is
    // drawn with the answer.
    screen.view();
    dispatch::MainQueue::shared().runUntil([&] { return !purchase->checkoutModel()->isCalculating(); }, 10);
}

void screenCatalogueShowCheckout(ui::ViewController& screen) { showCheckoutPriced(screen, false); }

// Where and when the rendered checkout goes: a street address and tomorrow's noon window.
void screenCatalogueFillSummaryDetails(DefaultCheckoutDataModel& checkout) {
    if (!checkout.shippingDetails) checkout.shippingDetails = DefaultCheckoutShippingData{};
    fillHomeDeliverySample(*checkout.shippingDetails);
}

// The summary page of the rendered checkout, its details chosen.
void screenCatalogueShowSummary(ui::ViewController& screen) {
    showCheckoutPriced(screen, true);
    screenCatalogueFillSummaryDetails(*DefaultCheckoutManager::manager().current());
}

// The slot popup over the checkout that raised it: the slots are that checkout's own, each
// window at the price the backend charges for its delivery, and the checkout is priced again
// with the window chosen, as choosing it does, so the page behind shows that window's delivery.
void screenCatalogueShowTimeslotsOverCheckout(ui::ViewController& screen) {
    auto& open = DefaultCheckoutManager::manager().purchaseArray;
    const auto behind = open.empty() ? nullptr : open.front();
    installTimeslotsPopupSample(screen);
    auto* popup = dynamic_cast<PurchaseTimeslotsPopupPage*>(&screen);
    const auto root = CustomizationLayer::current();
    const auto purchase =
        root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
    if (!popup || !behind || open.empty() || open.front() == behind || !purchase || !purchase->checkoutLayer) return;
    const auto sample = open.front();
    open.erase(open.begin());
    if (!sample->shippingDetails || !sample->shippingDetails->activeTimeslot) return;
    if (!behind->shippingDetails) behind->shippingDetails = DefaultCheckoutShippingData{};
    auto& details = *behind->shippingDetails;
    details.timeslots = sample->shippingDetails->timeslots;
    const auto chosen = sample->shippingDetails->activeTimeslot->slotId();
    std::int64_t index = -1;
    for (std::size_t i = 0; i < details.timeslots.size(); ++i) {
        auto& slot = details.timeslots[i];
        if (slot.slotId() == chosen) index = static_cast<std::int64_t>(i);
        // A home delivery window costs what the backend charges for it; a free one stays free.
        if (slot.price()) slot.setValue("price", db::Value(demo::moneyText(demo::slotPriceOf("address"))));
    }
    if (index < 0) return;
    behind->setActiveTimeslot(index).start();
    purchase->checkoutLayer->reloadPriceData();
    dispatch::MainQueue::shared().runUntil([&] { return !behind->isCalculating(); }, 10);
    popup->showCheckoutSlots();
    popup->deliveryPopupView->collection->collectionView->scrollToIndex(index, false, false, false);
}

// The finish card of an order the demo backend started for the rendered checkout.
void screenCatalogueShowFinishedOrder(ui::ViewController& screen) {
    screenCatalogueShowCheckout(screen);
    const auto root = CustomizationLayer::current();
    auto purchase = root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer())
                         : nullptr;
    if (!purchase) return;
    auto checkout = purchase->checkoutModel();
    screenCatalogueFillSummaryDetails(*checkout);
    // The order goes without the sample window, which the backend never reserved.
    checkout->shippingDetails->activeTimeslot.reset();
    bool ended = false;
    purchase->startOrder().on({.terminated = [&] { ended = true; }}).start();
    dispatch::MainQueue::shared().runUntil([&] { return ended; }, 10);
    if (auto* page = dynamic_cast<FinishViewPage*>(&screen)) page->showCurrentOrder();
}

// The alternatives of the first line of that checkout whose alternatives show an offer (a
// catalogue has one product in six on promotion), else of the first that has any.
void screenCatalogueShowAlternatives(ui::ViewController& screen) {
    const auto purchase = screenCatalogueOpenCheckout();
    auto* alternatives = dynamic_cast<PurchaseAltProductsViewController*>(&screen);
    if (!purchase || !alternatives) return;
    const auto checkout = purchase->checkoutModel();
    constexpr long products = DefaultCheckoutViewCustomLayer::productsSection;
    std::optional<std::int64_t> first;
    for (std::int64_t row = 0; row < checkout->numberOfRows(products); ++row) {
        auto parameters = checkout->getDataAlternativeVC(products, row);
        if (parameters.empty() || parameters.alternativeProducts.empty()) continue;
        if (!first) first = row;
        const auto& offered = parameters.alternativeProducts;
        if (std::none_of(offered.begin(), offered.end(),
                         [](const Product& product) { return !product.productInventoryPromotions().empty(); })) {
            continue;
        }
        alternatives->setData(std::move(parameters));
        return;
    }
    if (first) alternatives->setData(checkout->getDataAlternativeVC(products, *first));
}

// The priced checkout with two promotions behind its discount and one gift card applied, as
// the price summary card and the summary page's header show them.
void screenCatalogueShowCheckoutWithExtras(ui::ViewController& screen) {
    showCheckoutPriced(screen, true);
    const auto checkout = DefaultCheckoutManager::manager().current();
    DefaultCheckoutPromo pasta;
    pasta.description = "2 for 1 on pasta";
    pasta.discount = 1.5;
    DefaultCheckoutPromo fruit;
    fruit.description = "10% off fruit";
    fruit.discount = 0.85;
    checkout->promos = {pasta, fruit};
    DefaultCheckoutGiftCard card;
    card.cardNumber = "6001 2345";
    card.leftAmount = 25;
    // Its row names the card and what is left on it but writes no amount it pays, so the card
    // has paid nothing yet and the total is what the lines above it make.
    card.usedAmount = 0;
    checkout->giftCards.clear();
    checkout->giftCards.push_back(card);
    // Priced again as the backend prices an order with these: the promotions make the discount
    // and the VAT goes with the discounted goods.
    if (auto& prices = checkout->prices) {
        using Price = DefaultCheckoutPriceObject;
        const double total = Price::numberOrZero(prices->total);
        const double discount = pasta.discount + fruit.discount;
        const double goods = total - discount;
        if (total > 0) prices->highVAT = Price::money(Price::numberOrZero(prices->highVAT) * goods / total);
        prices->discount = Price::money(discount);
        prices->giftcard = Price::money(card.usedAmount);
        prices->final = Price::money(goods + Price::numberOrZero(prices->delivery) - card.usedAmount);
    }
}

// A past purchase of three lines with a promotion and a gift card, for the order-history panel.
void screenCatalogueShowPastPurchase(ui::ViewController& screen) {
    auto* page = dynamic_cast<CheckoutHeaderPage*>(&screen);
    if (!page) return;
    Purchase purchase;
    purchase.name = "Weekly";
    // Paid in the platform's currency (the catalogue's retailer names it), for the three lines
    // of six items it held.
    screenCatalogueInstallCatalogue(false);
    purchase.currencySymbol = PlatformCurrencySymbol();
    for (const auto& [id, quantity] : {std::pair{"100001", 2}, std::pair{"100002", 1}, std::pair{"100003", 3}}) {
        CartProduct line;
        line.set("productId", std::string(id));
        line.set("quantity", std::int64_t{quantity});
        purchase.products.push_back(line);
    }
    CLPObject prices;
    prices.total = 48.75;
    prices.discount = 3.5;
    prices.delivery = 4.95;
    prices.final = 40.2;
    prices.lowVAT = 2.1;
    prices.highVAT = 5.4;
    prices.points = 48;
    purchase.prices = prices;
    PurchasePromo promo;
    promo.description = "2 for 1 on pasta";
    promo.discount = 3.5;
    purchase.promos = {promo};
    GiftCard card;
    card.cardNumber = "6001 2345";
    card.usedAmount = 10;
    purchase.giftCards = {card};
    page->purchase = purchase;
}

// A platform's logo as its configuration names it: the retailer's own mark from the demo
// fixtures' pictures (the demo retailer's from its theme, the others' by the first word of their
// name), and for a retailer without one its initials on a tile of its own colour, so that no two
// tiles of the picker look alike.
std::shared_ptr<ui::Image> screenCataloguePlatformLogo(const std::string& name, std::size_t position) {
    const std::filesystem::path images = std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "files" / "Images";
    if (name == "Brenmoor") return ui::Image::fromFile(images / "logoLarge@3x.png");
    std::string mark;
    for (const char c : name) {
        if (c == ' ') break;
        mark += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (const auto own = images / (mark + "Logo@3x.png"); !mark.empty() && std::filesystem::exists(own)) {
        return ui::Image::fromFile(own);
    }
    std::string initials;
    bool wordStart = true;
    for (const char c : name) {
        if (c == ' ') {
            wordStart = true;
        } else if (wordStart && initials.size() < 2) {
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            wordStart = false;
        } else {
            wordStart = false;
        }
    }
    static const ui::Color tiles[] = {ui::Color::rgb255(59, 89, 152), ui::Color::rgb255(176, 58, 46),
                                      ui::Color::rgb255(125, 60, 152), ui::Color::rgb255(23, 118, 110),
                                      ui::Color::rgb255(202, 111, 30)};
    const auto colour = tiles[position % std::size(tiles)];
    render::ImageContext context({160, 160}, false, 3);
    context.context().fillPath(ui::Path::roundedRect({16, 16, 128, 128}, 28), colour);
    ui::TextDrawStyle style;
    style.font = ui::Font::boldSystem(initials.size() > 1 ? 46 : 56);
    style.color = ui::Color::white();
    style.alignment = ui::TextAlignment::center;
    style.centerVertically = true;
    context.context().drawText(ui::AttributedString(initials), {16, 16, 128, 128}, style);
    return context.image();
}

// Each platform's logo where its address points, as the image loader would fetch it.
void screenCatalogueCachePlatformLogos(const Json& platforms) {
    if (!platforms.is_array()) return;
    std::size_t position = 0;
    for (const auto& platform : platforms) {
        const auto url = platform.value("logoUrl", std::string());
        const auto name = platform.value("platformName", std::string());
        if (url.empty() || name.empty()) continue;
        if (auto logo = screenCataloguePlatformLogo(name, position++)) KVImageDownloader::cache().setObject(url, std::move(logo));
    }
}

// The picker under its class name asks the backend for the platforms: a demo backend on
// loopback answers with its list, whose logos are drawn here.
void screenCatalogueShowPlatformPicker(ui::ViewController& screen) {
    static std::unique_ptr<demo::DemoBackend> backend;
    backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = KARTOVA_DEMO_FIXTURES});
    if (!backend->start()) return;
    // The backend speaks the language the picture is drawn in, as the demo's does its walk's.
    const auto languages = foundation::preferredLanguages();
    if (!languages.empty()) backend->state().setLanguages(languages.front());
    Constants::setURL_API(backend->apiURL());
    std::ifstream file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "platforms.json");
    screenCatalogueCachePlatformLogos(Json::parse(file, nullptr, false));
    auto* picker = dynamic_cast<SelectPlatformViewController*>(&screen);
    if (!picker) return;
    picker->view();
    dispatch::MainQueue::shared().runUntil([&] { return !picker->platformsArray.empty(); }, 10);
}

// The sample photo library, painted and encoded once per gallery into its shared folder (a
// camera-sized photo and a video cost more than drawing the screens that show them); a screen
// drawn alone writes it into its own documents. It is written beside the folder and renamed in
// whole: another process may be reading the shared folder.
std::filesystem::path screenCatalogueSamplePhotos(std::string* error) {
    const auto shared = gallerySharedFolder();
    const auto folder = shared.empty() ? foundation::FileLocations::documents() / "render-sample-photos" : shared / "sample-photos";
    std::error_code ec;
    const auto& media = media::samplePhotoLibrary();
    const auto written = [&] {
        return std::all_of(media.begin(), media.end(), [&](const auto& medium) {
            return std::filesystem::exists(folder / medium.name, ec);
        });
    };
    if (written()) return folder;
    const auto part = folder.parent_path() / (folder.filename().string() + ".part-" + std::to_string(::getpid()));
    std::filesystem::remove_all(part, ec);
    std::filesystem::remove_all(folder, ec);
    if (!media::writeSamplePhotoLibrary(part, error)) return {};
    std::filesystem::rename(part, folder, ec);
    std::filesystem::remove_all(part, ec);
    if (!written()) {
        if (error) *error = "The sample photos could not be moved into " + folder.string() + ": " + ec.message();
        return {};
    }
    return folder;
}

// The library in `to` as writeSamplePhotoLibrary leaves it: the same files with the same times
// (newest first), linked where the file system allows, else copied.
bool screenCatalogueCopySamplePhotos(const std::filesystem::path& to, std::string* error) {
    const auto from = screenCatalogueSamplePhotos(error);
    if (from.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    for (const auto& medium : media::samplePhotoLibrary()) {
        const auto into = to / medium.name;
        std::filesystem::remove(into, ec);
        std::filesystem::create_hard_link(from / medium.name, into, ec);
        if (ec) {
            std::filesystem::copy_file(from / medium.name, into, std::filesystem::copy_options::overwrite_existing, ec);
            if (!ec) std::filesystem::last_write_time(into, std::filesystem::last_write_time(from / medium.name, ec), ec);
        }
        if (ec) {
            if (error) *error = "The sample " + into.string() + " could not be written: " + ec.message();
            return false;
        }
    }
    return true;
}

// The shopper's phone: its sample photo library, access granted, and the front camera looking
// at the fruit bowl once the sheet's camera preview runs.
void screenCatalogueInstallPhotoLibrary(ui::ViewController& /*screen*/) {
    const auto folder = foundation::FileLocations::documents() / "render-photo-library";
    std::string error;
    if (!screenCatalogueCopySamplePhotos(folder, &error)) foundation::log(foundation::LogLevel::error, error);
    media::PhotoAssets::setLibraryFolder(folder);
    media::PhotoLibrary::setAuthorizationStatus(media::AuthorizationStatus::authorized);
    dispatch::MainQueue::shared().asyncAfter(0.5, [folder] {
        auto camera = capture::CaptureDevice::device(media::MediaType::video, capture::DevicePosition::front);
        if (auto picture = ui::Image::fromFile(folder / "IMG_0104.jpg"); camera && picture) camera->show(picture);
    });
}

// A picture of a shopper's initials on a disc of the retailer's green, as she set it for her
// profile (the sample photo library holds no portrait of her).
std::shared_ptr<ui::Image> screenCatalogueInitialsPicture(const std::string& initials) {
    render::ImageContext context({200, 200}, false, 3);
    context.context().fillPath(ui::Path::roundedRect({0, 0, 200, 200}, 100), ui::Color::rgb255(13, 115, 79));
    ui::TextDrawStyle style;
    style.font = ui::Font::boldSystem(76);
    style.color = ui::Color::white();
    style.alignment = ui::TextAlignment::center;
    style.centerVertically = true;
    context.context().drawText(ui::AttributedString(initials), {0, 0, 200, 200}, style);
    return context.image();
}

// The signed-in shopper the profile shows: her name, e-mail and phone number, her picture,
// three saved addresses, four favourite stores and her order history, with every account module
// switched on.
void screenCatalogueInstallProfileShopper(bool withOrders = true) {
    installOrdersCatalogue();
    const bool hebrew = Utilities::isRTL();
    const std::string avatar = "https://cdn.brenmoor.example/avatars/7.jpg";
    Json user{{"userID", 7},
              {"anonymous", false},
              {"active", Json::object()},
              {"profile", {{"externalId", "e-7"},
                           {"firstName", hebrew ? "\u05E0\u05D5\u05E2\u05D4" : "Noa"},
                           {"lastName", hebrew ? "\u05DC\u05D5\u05D9" : "Levi"},
                           {"email", "noa.levi@brenmoor.co.il"},
                           {"phone", "+972 52-846-3172"},
                           {"idNumber", "203948576"},
                           {"birthDate", "1990-03-05"},
                           {"gender", "FEMALE"},
                           {"avatar", avatar}}}};
    localRealmWriterWithRealm([&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
    Manager::defaultsSave(Json("+972 52-846-3172"), "PhoneNumberFormatted", DataStorageIdentificators::staticData);
    // The demo platform's account modules, and its edit form's ID number and birth date.
    for (const auto key : {Platform::Modules::K_Aditional_Addresses_Support, Platform::Modules::K_Address_Support,
                           Platform::Modules::K_CreditCard_Support, Platform::EditProfileConfig::userIdSupport,
                           Platform::EditProfileConfig::birthdateSupport}) {
        Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
    }
    installProfileAddressSamples();
    installFavouriteStoreSamples();
    std::vector<std::string> ids;
    if (const auto catalogue = db::Database::open()) {
        const auto products = catalogue->objects<Product>().filter("productInventoryAvailable == true");
        for (std::size_t i = 0; i < products.count() && ids.size() < 8; ++i) ids.push_back(products[i].productId());
    }
    const auto now = static_cast<std::int64_t>(foundation::Date::now().secondsSince1970);
    const auto history = demo::sampleOrderHistory(ids, 1001, now, hebrew);
    if (withOrders) installOrderHistorySample(std::vector<Json>(history.begin(), history.end()), "IN_DELIVERY");
    // Her picture, as the image cache holds it after an earlier download.
    const auto picture = screenCatalogueInitialsPicture(hebrew ? "\u05E0\u05DC" : "NL");
    AvatarImageUtility::updateCurrentUserImageInCache(picture);
    KVImageDownloader::cache().setObject(avatar, picture);
}

// The profile as the Brenmoor application opens it, made by its profile layer, on the tab at
// `tab` (0: the favourite stores; the order is the layer's).
std::shared_ptr<ui::ViewController> screenCatalogueMakeProfile(int tab) {
    CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    const auto layer = DefaultProfileCustomizationLayer::active();
    if (!layer) return std::make_shared<ui::ViewController>();
    layer->setupProfileViewController();
    if (auto* profile = dynamic_cast<ProfileViewController*>(layer->profileVC.get())) profile->firstStartIndex = tab;
    return layer->profileVC;
}

// The first view of type `T` in the tree under `view`.
template <typename T>
T* screenCatalogueFindView(ui::View& view) {
    if (auto* found = dynamic_cast<T*>(&view)) return found;
    for (const auto& sub : view.subviews()) {
        if (auto* found = sub ? screenCatalogueFindView<T>(*sub) : nullptr) return found;
    }
    return nullptr;
}

// The orders carousel somewhere under `controller`.
OrderViewController* screenCatalogueFindOrderCarousel(ui::ViewController& controller) {
    if (auto* carousel = dynamic_cast<OrderViewController*>(&controller)) return carousel;
    for (const auto& child : controller.children()) {
        if (auto* found = child ? screenCatalogueFindOrderCarousel(*child) : nullptr) return found;
    }
    return nullptr;
}

// Brenmoor's home page as the variant's layer runs it, for Noa signed in: her picture, her order
// history, her saved home address that the store delivers to, and her position 2 km from a store.
// The delivery slots come from a demo backend on loopback that lives as long as the tool.
std::shared_ptr<ui::ViewController> screenCatalogueMakeBrenmoorHome() {
    CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    return std::make_shared<HomePageController>();
}

// `sections`: the demo page's sections the screen holds, in this order (the rest of the page left
// out, so its list ends with them); `top`: the section brought to the list's top, where the list's
// end allows, once the page is shown.
void screenCatalogueInstallBrenmoorHome(ui::ViewController& screen, const std::vector<std::string>& sections,
                                        std::optional<SectionTypes> top = std::nullopt) {
    screenCatalogueInstallNearestStore(screen);
    screenCatalogueInstallProfileShopper();
    std::ifstream file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "brenmoor-platform-config.json");
    auto configuration = Json::parse(file, nullptr, false);
    if (configuration.is_object() && configuration.contains("homepage") && configuration["homepage"].is_array()) {
        Json page = Json::array();
        for (const auto& type : sections) {
            for (const auto& section : configuration["homepage"]) {
                if (section.value("sectionType", "") == type) page.push_back(section);
            }
        }
        configuration["homepage"] = std::move(page);
        HomePageService::sharedInstance().storeConfiguration(configuration);
    }
    if (top) {
        std::weak_ptr<ui::ViewController> weakHome = screen.weak_from_this();
        Utilities::delay(0.3, [weakHome, type = *top] {
            const auto home = std::dynamic_pointer_cast<HomePageController>(weakHome.lock());
            if (!home || !home->collectionView) return;
            for (std::size_t i = 0; i < home->homePageElements.size(); ++i) {
                if (home->homePageElements[i].sectionType != type) continue;
                home->collectionView->scrollToItem(ui::IndexPath(0, static_cast<long>(i)), ui::scrollPositionTop, false);
                return;
            }
        });
    }
    static std::unique_ptr<demo::DemoBackend> backend;
    backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = KARTOVA_DEMO_FIXTURES});
    if (!backend->start()) return;
    Constants::setURL_API(backend->apiURL());
    if (const auto account = backend->state().createUser("noa.levi@brenmoor.co.il", "render")) {
        Manager::getKeychain().set(backend->state().issueToken(*account), "userToken");
    }
}

}  // namespace

void registerRenderableScreens(ui::ScreenRegistry& registry) {
    // The device's geocoder knows the streets the sample addresses name, so their maps get a pin.
    location::Geocoder::setTable(demo::gazetteerPlaces());
    registerElementScreens(registry);
    registerCarouselScreens(registry);
    registerFieldGallery(registry);
    registerBubbleScreens(registry);
    registerBrenmoorScreens(registry);
    // The variant's address popup over the delivery addresses page, and the place look-up.
    registerBrenmoorAddressPopupScreens(registry);
    registerPastielScreens(registry);
    // Pastiel's terms page in Pastiel's own look: the page asks the active theme for its picture
    // and colours, and a Pastiel shopper's is Pastiel's, not the demo retailer's.
    registry.registerFixture("Pastiel", "TermsAcceptance", [](ui::ViewController& screen) {
        screenCatalogueUseRetailerTheme("Pastiel");
        if (auto* terms = dynamic_cast<LoginLicenceScreen*>(&screen)) terms->setupUI();
    });
    registerIndicatorGallery(registry);
    registerProfileViewScreens(registry);
    // The profile's edit forms: the edit-profile form, the edit-user popup, change password.
    registerProfileEditGalleryScreens(registry);
    registerLabelGallery(registry);
    registerShelfTileScreens(registry);
    registerShelfTileSamples(registry);
    registerShelfStripScreens(registry);
    registry.registerFixture("Shelf", "ShelfScrollView", installShelfTileSamples);
    // The card entry screen shows the demo backend's card processor page for a checkout's amount.
    registry.registerFixture("Brenmoor", "CreditCardInfo", [](ui::ViewController& screen) {
        auto* entry = dynamic_cast<BrenmoorCreditCardInfoViewController*>(&screen);
        if (!entry) return;
        entry->urlStringForIFrame = "https://pay.brenmoor.example/v/page/7f3a";
        entry->setupWebView();
        entry->webView->webView->commitNavigation(
            demo::cardEntryPageHtml(Utilities::isRTL() ? "he" : "en", "193.80", BrenmoorCreditCardInfoViewController::successPath));
        entry->webView->webView->finishNavigation();
    });
    registerShelfScreens(registry);
    // The shelf shows the first leaf category of the generated catalogue, with its pictures.
    registry.registerFixture("Shelf", "ShelfViewController", [](ui::ViewController& screen) {
        installShelfTileSamples(screen);
        showCategoryOnShelf(screen, "c1-1");
    });
    registerProductInfoScreens(registry);
    registry.registerScreen("ProductInfo", "ProductInfoView", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("ProductInfo", "ProductInfoView", screenCatalogueShowProductInfo);
    // The panorama viewer by name shows a sample product's panorama; the turning one is the
    // backend's own product whose frames are ready.
    registry.registerScreen("ProductInfo", "ProductPanoramicViewController", screenCatalogueMakePanoramaViewer);
    registry.registerScreen("ProductInfo", "ProductPanoramicViewController.Turning",
                            [] { return std::make_shared<ProductPanoramicViewController>("100000", nullptr); });
    registry.registerFixture("ProductInfo", "ProductPanoramicViewController.Turning", screenCataloguePrepareTurningProduct);
    // A product whose panorama cannot be had: the error panel in its place.
    registry.registerScreen("ProductInfo", "ProductPanoramicViewController.Error",
                            [] { return std::make_shared<ProductPanoramicViewController>("-999", nullptr); });
    registry.registerFixture("ProductInfo", "ProductPanoramicViewController.Error", installShelfTileSamples);
    registerRichContentScreens(registry);
    // The pages full size on the first article, its body as the backend serves it.
    registry.registerFixture("RichContent", "RichContentViewController", [](ui::ViewController& screen) {
        installShelfTileSamples(screen);
        screenCatalogueInstallRichContents();
        std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
        Utilities::delay(0.6, [weakScreen] {
            const auto shown = weakScreen.lock();
            if (!shown || shown->children().empty()) return;
            const auto pages = std::dynamic_pointer_cast<RichContentViewController>(shown->children().front());
            if (!pages) return;
            screenCatalogueAnswerBody(pages->getCurrentRichContentView(),
                                      demo::richContentArticleHTML(Utilities::isRTL() ? "winter-soups.he" : "winter-soups"));
        });
    });
    registry.registerScreen("Shelf", "CartPreview", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Shelf", "CartPreview", screenCatalogueShowCartPreview);
    registry.registerScreen("Shelf", "BasketRename", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Shelf", "BasketRename", screenCatalogueRenameBasket);
    registry.registerScreen("Shelf", "ReviewCard", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Shelf", "ReviewCard", screenCatalogueShowReviewCard);
    registry.registerScreen("Shelf", "RichContentPanel", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Shelf", "RichContentPanel", screenCatalogueOpenRichContentPanel);
    registry.registerFixture("Shelf", "MultiShelfVC", screenCatalogueShowMultiShelf);
    registry.registerScreen("Shelf", "RichContentArticle", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Shelf", "RichContentArticle", screenCatalogueOpenRichContentArticle);
    registry.registerScreen("Shelf", "RichContentVideo", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Shelf", "RichContentVideo", screenCatalogueOpenRichContentVideo);
    // The Velmstad variant's layer is in place before the shelf makes its pages.
    registry.registerScreen("Velmstad", "Leaflet", [] {
        CustomizationLayer::set(std::make_shared<VelmstadCustomizationLayer>());
        return std::make_shared<ShelfViewController>();
    });
    registry.registerFixture("Velmstad", "Leaflet", screenCatalogueOpenVelmstadLeaflet);
    // Velmstad's own drawings: an order waiting for its delivery under its layer, and a
    // product's promotions in Velmstad's checkout promotion cells, from the catalogue of the
    // drawing's home and language. A generated product has one promotion: two more of the
    // catalogue's stand in as its alternatives, so that the "or" shows.
    registerVelmstadScreens(registry);
    registry.registerFixture("Velmstad", "OrderHistoryViewController", [](ui::ViewController& screen) {
        const auto history = installOrdersSampleHistory();
        if (const auto order = installOrderHistorySample(history, "WAITING_FOR_DELIVERY")) showOrderDetails(screen, *order);
    });
    registry.registerFixture("Velmstad", VelmstadPurchaseProductPromoCell::nibName, [](ui::ViewController& screen) {
        installShelfTileSamples(screen);
        const auto catalogue = db::Database::open();
        if (!catalogue) return;
        // Rows of the first available products with promotions; the first product's row shows
        // two more of the catalogue's promotions as its alternatives, so that the "or" shows.
        std::vector<VelmstadPromotionsRow> rows;
        const auto products = catalogue->objects<Product>().filter("productInventoryAvailable == true");
        for (std::size_t i = 0; i < products.count() && rows.size() < 5; ++i) {
            auto promotions = products[i].productInventoryPromotions();
            if (promotions.empty()) continue;
            if (rows.empty()) {
                const auto all = catalogue->objects<Promotion>();
                for (std::size_t p = 0; p < all.count() && promotions.size() < 3; ++p) {
                    const auto other = all[p];
                    // A multi-buy names the price of another product's bundle ("2 for 3.00"):
                    // on this product it would offer two for less than one costs.
                    if (other.promotionType() == static_cast<std::int64_t>(PromotionCatalogType::buyXForY)) continue;
                    // Nor two multi-buys on one product ("3rd at 1.00 off" or "get 1 free"): a
                    // shop offers one deal on buying more.
                    const auto multiBuy = [](const Promotion& promotion) {
                        const auto type = promotion.promotionType();
                        return type >= static_cast<std::int64_t>(PromotionCatalogType::buyXForY) &&
                               type <= static_cast<std::int64_t>(PromotionCatalogType::buyXGetYWithZPercentOff);
                    };
                    bool kindShown = false;
                    for (const auto& shown : promotions) {
                        kindShown = kindShown || shown.promotionType() == other.promotionType() || (multiBuy(shown) && multiBuy(other));
                    }
                    if (!kindShown) promotions.push_back(other);
                }
            }
            // A generated new price names no price: the fixture's one carries a fifth off the
            // product's price in its text, as a retailer's feed writes it.
            const auto variant = products[i].activeVariant();
            const auto price = variant ? variant->productVariantInventoryPrice() : std::nullopt;
            for (auto& promotion : promotions) {
                if (!price || promotion.promotionType() != static_cast<std::int64_t>(PromotionCatalogType::newPrice)) continue;
                char amount[32];
                std::snprintf(amount, sizeof amount, "%.2f", *price * 0.8);
                catalogue->write([&] {
                    promotion = Promotion(catalogue->create(
                        "Promotion",
                        Json{{"promotionId", "sample-velmstad-new-price-" + products[i].productId()},
                             {"promotionDescription", promotion.promotionDescription() + " " + amount},
                             {"promotionType", promotion.promotionType()},
                             {"promotionPriority", promotion.promotionPriority()},
                             {"promotionIcon", promotion.promotionIcon()},
                             {"promotionIsLoyalty", false},
                             {"promotionIsOnlyForLoyaltyUsers", false},
                             {"promotionIsPersonal", false},
                             {"promotionIsCoupon", false},
                             {"promotionAttributes", Json{{"price", std::string(amount)}}.dump()}},
                        db::UpdatePolicy::all));
                });
            }
            rows.push_back({products[i].productId(), std::move(promotions)});
        }
        showVelmstadPromotions(screen, rows);
    });
    registerBottomBarStatesScreen(registry);
    registerShelfSearchScreens(registry);
    // The category browser in the shelf's panel, where the shopper opens it: the first level,
    // a leaf picked below a top category, the filters of a top category's products, and the
    // values of the filter with most values, one of them picked.
    registerCategoryScreens(registry);
    for (const auto& [name, path, shown] :
         {std::tuple{"CategoryController", std::vector<std::string>{}, CategoryPanelSample::levels},
          std::tuple{"CategoryControllerLevel", std::vector<std::string>{"c3", "c3-2"}, CategoryPanelSample::levels},
          std::tuple{"CategoryControllerFilters", std::vector<std::string>{"c1"}, CategoryPanelSample::filters},
          std::tuple{"CategoryControllerFilterValues", std::vector<std::string>{"c1"}, CategoryPanelSample::filterValues}}) {
        registry.registerScreen("Categories", name, ui::ScreenRegistry::factoryOf<ShelfViewController>());
        registry.registerFixture("Categories", name, [path = path, shown = shown](ui::ViewController& screen) {
            screenCatalogueOpenCategoryPanel(screen, path, shown);
        });
    }
    registry.registerScreen("Categories", "CategoryControllerLogoTile", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registry.registerFixture("Categories", "CategoryControllerLogoTile", [](ui::ViewController& screen) {
        screenCatalogueInstallLogoCategory();
        screenCatalogueOpenCategoryPanel(screen, {}, CategoryPanelSample::levels);
    });
    registerBasketScreens(registry);
    // The basket panel is the shelf's drawer, pulled open over the shelf's aisle; the invitation
    // is priced in the catalogue's currency, as in the shopper's basket.
    for (const auto& [name, pending] : {std::pair{"BasketView", false}, std::pair{"BasketPendingShareView", true}}) {
        registry.registerScreen("Basket", name, ui::ScreenRegistry::factoryOf<ShelfViewController>());
        registry.registerFixture("Basket", name, [pending = pending](ui::ViewController& screen) {
            screenCatalogueInstallCatalogue(false);
            installBasketPanelSample(pending);
            showCategoryOnShelf(screen, "c1-1");
            std::weak_ptr<ui::ViewController> weakShelf = screen.weak_from_this();
            Utilities::delay(0.05, [weakShelf, pending] {
                if (const auto shelf = std::dynamic_pointer_cast<ShelfViewController>(weakShelf.lock())) {
                    openBasketPanelOnShelf(*shelf, pending);
                }
            });
        });
    }
    registerMessagesScreens(registry);
    // The basket's banners come down over the shelf, in the catalogue the shelf shows.
    for (const char* banner : {"BasicPromoMoreNotificationView", "BasketInviteNotificationVIew",
                               "BasketUserMessageNotification", "BasketProductUpdateNotification",
                               "PromoDefaultNotificationView", "PromoDefaultNotificationView.Alternative",
                               "PromoReplaceNotificationView"}) {
        registry.registerFixture("Basket", banner, std::string_view(banner) == "PromoReplaceNotificationView"
                                                       ? screenCatalogueInstallCatalogueWithPacks
                                                       : screenCatalogueInstallGeneratedCatalogue);
        render::registerBackdrop(std::string("Basket/") + banner, "Shelf/ShelfViewController");
    }
    registerShelfNavigationBarScreens(registry);
    registerSignInScreens(registry);
    registerSignInPageScreens(registry);
    registerCategoryFilterScreens(registry);
    registry.registerFixture("Categories", "CategoryTiles",
                             [](ui::ViewController& /*screen*/) { screenCatalogueInstallFavourites(); });
    registerHomePageScreens(registry);
    // The section cells are drawn as cells, at their section's size.
    registerHomeCellSamples(registry);
    registry.registerFixture("KartovaMain", "SelectPlatformViewController", screenCatalogueShowPlatformPicker);
    registry.registerFixture("Launch", "SelectPlatform", [](ui::ViewController&) {
        screenCatalogueCachePlatformLogos(selectPlatformSamples());
    });
    registry.registerFixture("Home", "HomePage", screenCatalogueInstallHomePage);
    // The home page the launch manager opens, with the platform's sections as start-up leaves them.
    registry.registerFixture("KartovaMain", "HomePageController", screenCatalogueInstallHomePage);
    // A section's cell on the whole home page, as the page opens when the cell is whole on its
    // first screen, else its top brought under the bar (where the list's end allows), so that
    // the cell is seen whole and not the end of the one above it.
    for (const auto& [type, name] : homePageCellScreens()) {
        registry.registerFixture("Home", name, [type = type](ui::ViewController& screen) {
            if (type == SectionTypes::store) {
                screenCatalogueInstallNearestStore(screen);
            } else {
                screenCatalogueInstallHomePage(screen);
            }
            // The link heads the list's end, over the recent orders section: a regular shopper's,
            // whose orders it shows.
            if (type == SectionTypes::externalUrl) screenCatalogueInstallProfileShopper();
            std::weak_ptr<ui::ViewController> weakHome = screen.weak_from_this();
            Utilities::delay(0.3, [weakHome, type] {
                const auto home = std::dynamic_pointer_cast<HomePageController>(weakHome.lock());
                if (!home) return;
                for (std::size_t i = 0; i < home->homePageElements.size(); ++i) {
                    if (home->homePageElements[i].sectionType != type) continue;
                    if (const auto& list = home->collectionView) {
                        const ui::IndexPath path(0, static_cast<long>(i));
                        const auto place = list->layoutAttributesForItem(path);
                        const auto firstScreen = list->bounds().height() - HomePageController::kListEndClearance;
                        if (place && place->frame.maxY() <= firstScreen) return;
                        list->scrollToItem(path, ui::scrollPositionTop, false);
                    }
                    return;
                }
            });
        });
    }
    // The maintenance notice heads the home page only while the platform is in maintenance.
    registry.registerFixture("Home", "MaintenanceModeCell", [](ui::ViewController& screen) {
        Manager::defaultsSave(Json(true), Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform);
        // The backend words it in the shopper's language.
        const char* message = Utilities::isRTL()
                                  ? "\u05D7\u05D5\u05D6\u05E8\u05D9\u05DD \u05D1\u05E7\u05E8\u05D5\u05D1: "
                                    "\u05DE\u05E2\u05D3\u05DB\u05E0\u05D9\u05DD \u05D0\u05EA \u05D4\u05D7\u05E0\u05D5\u05EA."
                                  : "Back soon: we are updating the shop.";
        Manager::defaultsSave(Json(message), Platform::Data::Maintenance::message, DataStorageIdentificators::platform);
        screenCatalogueInstallHomePage(screen);
    });
    // The home page's rich content cell over the generated catalogue's contents, the page in
    // front answered with the article its address serves.
    registry.registerFixture("Home", "ContentPromoCell", [](ui::ViewController& screen) {
        screenCatalogueInstallHomePage(screen);
        screenCatalogueInstallGeneratedRichContents();
        std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
        Utilities::delay(0.6, [weakScreen] {
            const auto shown = weakScreen.lock();
            if (!shown || shown->children().empty()) return;
            const auto pages = std::dynamic_pointer_cast<RichContentViewController>(shown->children().front());
            const auto page = pages ? pages->getCurrentRichContentView() : nullptr;
            if (!page || !page->object) return;
            // "/content/articles/winter-soups.he.html" is served as the article "winter-soups.he".
            std::string slug = page->object->contentBodyUrl();
            if (const auto slash = slug.rfind('/'); slash != std::string::npos) slug.erase(0, slash + 1);
            if (slug.size() > 5 && slug.ends_with(".html")) slug.resize(slug.size() - 5);
            if (!slug.empty()) screenCatalogueAnswerBody(page, demo::richContentArticleHTML(slug));
        });
    });
    registerLaunchScreens(registry);
    // The picture sheets over the edit-user popup, whose avatar opens the avatar sheet (the
    // photo sheet, which no screen of the app opens, over the same popup, where a host would ask
    // for a picture).
    registerMediaPickerScreens(registry);
    registry.registerFixture("MediaPickers", "PPAssetsActionController", screenCatalogueInstallPhotoLibrary);
    registry.registerFixture("MediaPickers", "ImagePickerSheetController", screenCatalogueInstallPhotoLibrary);
    for (const char* sheet : {"MediaPickers/PPAssetsActionController", "MediaPickers/ImagePickerSheetController"}) {
        render::registerBackdrop(sheet, "Profile/BasicEditUserPopupView");
    }
    registerCheckoutScreens(registry);
    for (const char* identifier : {PurchaseCheckoutViewController::identifier, PurchaseMainViewController::identifier}) {
        registry.registerFixture(PurchaseCheckoutViewController::storyboardName, identifier, screenCatalogueShowCheckout);
    }
    registry.registerFixture(PurchaseSummuryViewController::storyboardName, PurchaseSummuryViewController::identifier,
                             screenCatalogueShowSummary);
    registry.registerFixture(FinishViewPage::storyboardName, FinishViewPage::identifier, screenCatalogueShowFinishedOrder);
    registry.registerFixture(PurchaseAltProductsViewController::storyboardName, PurchaseAltProductsViewController::identifier,
                             screenCatalogueShowAlternatives);
    registerCheckoutPopupScreens(registry);
    registerCheckoutHeaderScreens(registry);
    registry.registerFixture("Purchase", "PurchaseFakeNavigationBar", screenCatalogueShowCheckout);
    registry.registerFixture("Purchase", "DefaultPurchaseTableViewHeader", screenCatalogueShowCheckout);
    registry.registerFixture("Purchase", "DefaultPurchaseHeaderSummuryView", screenCatalogueShowCheckoutWithExtras);
    registry.registerFixture("Purchase", "DefaultHeaderPurchaseSummury", screenCatalogueShowCheckoutWithExtras);
    registry.registerFixture("Purchase", "PurchaseHeaderSummuryView", [](ui::ViewController& screen) {
        // In the Brenmoor application, whose price style the amounts wear.
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
        screenCatalogueShowPastPurchase(screen);
    });
    // Brenmoor's summary page over the generated catalogue, whose retailer names the currency
    // its amounts carry.
    registry.registerFixture(BrenmoorSummaryViewController::storyboardName, BrenmoorSummaryViewController::identifier,
                             [](ui::ViewController& screen) {
                                 // Brenmoor's own layers, whose price style its amounts wear.
                                 CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
                                 screenCatalogueInstallCatalogue(false);
                                 showBrenmoorSummarySample(screen);
                             });
    // Brenmoor's price card, in the checkout table's header of the priced sample checkout.
    registry.registerFixture("Brenmoor", "BrenmoorPurchaseHeaderSummaryView", screenCatalogueShowCheckout);
    registry.registerFixture(PurchaseTimeslotsPopupPage::storyboardName, PurchaseTimeslotsPopupPage::identifier,
                             screenCatalogueShowTimeslotsOverCheckout);
    registry.registerFixture(DeliveryMethodsPopupPage::storyboardName, DeliveryMethodsPopupPage::identifier,
                             installDeliveryMethodsPopupSample);
    registerCheckoutCardScreens(registry);
    registerOrderSampleScreens(registry);
    for (const auto& [identifier, status] : {std::pair{"OrderHistoryViewController", "IN_DELIVERY"},
                                              std::pair{"OrderHistoryViewController.Canceled", "CANCELED"}}) {
        registry.registerFixture("Orders", identifier, [status = std::string(status)](ui::ViewController& screen) {
            const auto history = installOrdersSampleHistory();
            if (const auto order = installOrderHistorySample(history, status)) {
                showOrderDetails(screen, *order);
            }
        });
    }
    // The popup shows an order on its way; the delivery cards a home delivery and, on a page of
    // its own, a pick-up: one order each, its card above its summary.
    for (const auto& [identifier, statuses] :
         {std::pair{"OrderHistorySummuryCell", std::vector<std::string>{"IN_DELIVERY"}},
          std::pair{"OrderHistoryDeliveryCell", std::vector<std::string>{"IN_DELIVERY"}},
          std::pair{"OrderHistoryDeliveryCell.Pickup", std::vector<std::string>{"COLLECTION_PROCESS"}}}) {
        registry.registerFixture("Orders", identifier, [statuses = statuses](ui::ViewController& screen) {
            // In the Brenmoor application, whose price style the amounts wear.
            CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
            const auto history = installOrdersSampleHistory();
            showOrderDetails(screen, installOrderHistorySample(history, statuses));
        });
    }
    // The popup as a caller would open it: in the popup container over the profile's orders
    // tab, on her order that is on its way.
    registry.registerScreen("Orders", "OrderHistoryPopupView", [] { return screenCatalogueMakeProfile(1); });
    registry.registerFixture("Orders", "OrderHistoryPopupView", [](ui::ViewController& screen) {
        screenCatalogueInstallProfileShopper();
        const auto shown = installOrderHistorySample(installOrdersSampleHistory(), std::vector<std::string>{"IN_DELIVERY"});
        if (shown.empty()) return;
        std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
        Utilities::delay(0.5, [weakScreen, order = shown.front()] {
            const auto profile = weakScreen.lock();
            if (!profile) return;
            auto popup = OrderHistoryPopupView::create(profile->view().bounds());
            popup->customizationLayer->setData(order);
            auto container = ui::View::make<PopUpContainerView>(nullptr, profile.get(), popup);
            auto* navigation = profile->navigationController();
            auto& host = navigation ? navigation->view() : profile->view();
            container->setFrame(host.bounds());
            host.addSubview(container);
            container->animateIn();
            popup->layoutIfNeeded();
            if (auto* header = dynamic_cast<DefaultOrderHistoryHeader*>(popup->tableView->headerView(0))) {
                header->fill(order, order);
            }
        });
    });
    // The older orders page on the profile's orders tab, for the profile's shopper; it reads
    // her orders once, as it loads.
    registry.registerScreen("Orders", "OrdersViewController", [] {
        return makeProfileShowingPage(std::make_shared<OrdersViewController>(), ProfileTabKeys::orders);
    });
    registry.registerFixture("Orders", "OrdersViewController", [](ui::ViewController&) { screenCatalogueInstallProfileShopper(); });
    // The store list names the catalogue's stores.
    registry.registerFixture("Purchase", "PurchaseStoresPopupView", [](ui::ViewController& screen) {
        screenCatalogueInstallCatalogue(false);
        installCheckoutCardsSample(screen);
    });
    // The suggested products where the shopper meets them: on the checkout page, its list
    // scrolled so that the strip stands under the price summary.
    registry.registerScreen("Purchase", DefaultPurchaseSliderCell::reuseIdentifier,
                            [] { return std::make_shared<PurchaseCheckoutViewController>(); });
    registry.registerFixture("Purchase", DefaultPurchaseSliderCell::reuseIdentifier, [](ui::ViewController& screen) {
        screenCatalogueShowCheckout(screen);
        std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
        Utilities::delay(0.5, [weakScreen] {
            const auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(weakScreen.lock());
            if (!page || !page->tableView) return;
            auto& table = *page->tableView;
            if (table.numberOfSections() <= DefaultCheckoutViewCustomLayer::sliderSection ||
                table.numberOfRows(DefaultCheckoutViewCustomLayer::sliderSection) == 0) {
                return;
            }
            // The strip in the middle of the list's visible part, clear of the bars over it.
            const auto row = table.rectForRow(ui::IndexPath::forRow(0, DefaultCheckoutViewCustomLayer::sliderSection));
            const auto visible = table.bounds().height() - table.contentInset().top - table.contentInset().bottom;
            const ui::Float offset = row.minY() - table.contentInset().top - (visible - row.height()) / 2;
            table.setContentOffset({0, std::max<ui::Float>(offset, -table.contentInset().top)});
        });
    });
    // Popups are drawn over the page that opens them, as the shopper meets them.
    for (const char* popup : {"Purchase/PurchaseTimeslotsPopupView", "Purchase/DeliveryMethodsPopupView",
                              "Purchase/PurchaseAddressesPopupView", "Purchase/PurchaseCreditCardPopupView",
                              "Purchase/PurchaseGiftCardsReaderPopupView", "Brenmoor/AddressPopup",
                              "Brenmoor/AddressPopup.Suggestions", "Brenmoor/AddressPopup.Errors",
                              "Brenmoor/AddressPopup.Stored"}) {
        render::registerBackdrop(popup, "Purchase/PurchaseCheckoutViewController");
    }
    // The details open over the orders carousel that the shopper tapped.
    render::registerBackdrop("Orders/OrderHistoryViewController", "Orders/OrderViewController");
    render::registerBackdrop("Orders/OrderHistoryViewController.Canceled", "Orders/OrderViewController");
    render::registerBackdrop("Velmstad/OrderHistoryViewController", "Orders/OrderViewController");
    // The store list opens over the checkout, in the catalogue the checkout installed.
    render::registerBackdrop("Purchase/PurchaseStoresPopupView", "Purchase/PurchaseCheckoutViewController");
    render::registerBackdrop("Basket/ShareContactsView", "Basket/BasketView");
    // The microphone prompt and the barcode panel open over the shelf.
    for (const char* panel : {"Shelf/VoicePermission", "Shelf/BarcodeReader", "Shelf/BarcodeReaderScanning",
                              "Shelf/BarcodeReaderMessage"}) {
        render::registerBackdrop(panel, "Shelf/ShelfViewController");
    }
    render::registerBackdrop("Login/CountryPicker", "Login/PhoneNumber");
    registerProfileCardScreens(registry);
    // The store picker, from the favourite stores and the checkout's pick-up.
    registerStorePickerSamples(registry);
    // The Brenmoor variant's address cards.
    registerBrenmoorCellSamples(registry, [] { return screenCatalogueMakeProfile(2); }, [] { screenCatalogueInstallProfileShopper(); });
    // The payment cards: the card views and the card form.
    registerPaymentCardSampleScreens(registry);
    // The profile on each of its tabs, and the settings it pushes.
    registerProfileScreens(registry);
    for (const auto& [name, tab] : {std::pair{"ProfileViewController", 1}, std::pair{"ProfileViewController.Stores", 0},
                                     std::pair{"ProfileViewController.Addresses", 2},
                                     std::pair{"ProfileViewController.Cards", 3}}) {
        registry.registerScreen("Profile", name, [tab = tab] { return screenCatalogueMakeProfile(tab); });
        // On the cards tab, the one card she saved.
        registry.registerFixture("Profile", name, [tab = tab](ui::ViewController&) {
            screenCatalogueInstallProfileShopper();
            if (tab == 3) installPaymentCardSamples(1);
        });
    }
    // The variant's order cards where the app shows them: on the profile's orders tab, the
    // carousel turned to the first order of the card's status; with no orders, its empty card.
    for (const auto& [name, status] : {std::pair{"BrenmoorOrderCardFrameCell", "IN_DELIVERY"},
                                       std::pair{"BrenmoorOrderCardFrameCell.Provided", "PROVIDED_TO_CUSTOMER"},
                                       std::pair{"BrenmoorOrderCardFrameCell.Canceled", "CANCELED"},
                                       std::pair{"BrenmoorOrderViewEmptyFrameCell", ""}}) {
        const auto fixture = [status = std::string(status)](ui::ViewController& screen) {
            screenCatalogueInstallProfileShopper(!status.empty());
            if (status.empty()) return;
            std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
            Utilities::delay(0.5, [weakScreen, status] {
                const auto shown = weakScreen.lock();
                auto* carousel = shown ? screenCatalogueFindOrderCarousel(*shown) : nullptr;
                if (!carousel || !carousel->orderList || !carousel->scalledCollection) return;
                const auto& orders = *carousel->orderList;
                for (std::size_t i = 0; i < orders.count(); ++i) {
                    if (orders[i].orderStatusName() != status) continue;
                    // Laid out anew where it lands, as the carousel is after the shopper swiped
                    // there: a jump alone moves only the cards around the target, whose places
                    // still follow the first card drawn large.
                    carousel->scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, true, false);
                    return;
                }
            });
        };
        registry.registerScreen("Brenmoor", name, [] { return screenCatalogueMakeProfile(1); });
        registry.registerFixture("Brenmoor", name, fixture);
    }
    // The profile where the app opens it, for the same shopper.
    registry.registerFixture("KartovaMain", ProfileViewController::kIdentifier, [](ui::ViewController& screen) {
        screenCatalogueInstallProfileShopper();
        // The profile layer keeps the screen it makes from this entry and sets its tabs on it.
        if (const auto layer = DefaultProfileCustomizationLayer::active()) {
            layer->profileVC = std::dynamic_pointer_cast<ProfileViewController>(screen.shared_from_this());
        }
    });
    // The settings rows the demo platform configures.
    registry.registerScreen(ProfileViewController::kSettingsStoryboard, ProfileViewController::kSettingsIdentifier, [] {
        std::ifstream file(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "brenmoor-platform-config.json");
        const auto config = Json::parse(file, nullptr, false);
        if (config.is_object()) {
            Manager::defaultsSave(config.value("settingsData", Json::array()), "settingsData",
                                  DataStorageIdentificators::platform);
        }
        ExtractedLogic::setShortVersionNumber("4.12.0");
        return std::make_shared<ProfileSettingsViewController>();
    });
    // The favourite stores are the generated catalogue's.
    registry.registerFixture("Profile", "AdditionalAddressCardFrameCell", [](ui::ViewController& screen) {
        screenCatalogueInstallCatalogue(false);
        installFavouriteStoreSamples();
        reloadProfileCardPage(screen);
    });

    // The delivery addresses page.
    AddressViewController::registerScreens(registry);
    // The profile's pages where the shopper meets them: on their tab of the profile, for the
    // profile's shopper; the empty forms without her stores, orders, addresses or cards.
    struct ProfileTabPage {
        const char* storyboard;
        const char* name;
        int tab;
        void (*fill)();
    };
    static constexpr ProfileTabPage kProfileTabPages[] = {
        {"Profile", "AdditionalAddressViewController", 0, [] { screenCatalogueInstallProfileShopper(); }},
        {"Profile", "AdditionalAddressViewController.Empty", 0,
         [] {
             screenCatalogueInstallProfileShopper();
             if (const auto user = Manager::DBGetCurrentUser(true)) {
                 localRealmWriter([&] { user->getFavoriteStores().removeAll(); });
             }
         }},
        {"Orders", "OrderViewController", 1, [] { screenCatalogueInstallProfileShopper(); }},
        {"Orders", "OrderViewController.Empty", 1, [] { screenCatalogueInstallProfileShopper(false); }},
        {"Profile", "AddressViewController", 2, [] { screenCatalogueInstallProfileShopper(); }},
        {"Profile", "AddressViewController.Empty", 2,
         [] {
             screenCatalogueInstallProfileShopper();
             localRealmWriterWithRealm([](db::Database& database) { database.objects<UserAddress>().deleteAll(); });
         }},
        {"Profile", "CreditCardViewController", 3,
         [] {
             screenCatalogueInstallProfileShopper();
             installPaymentCardSamples(3);
         }},
        {"Profile", "CreditCardViewController.Empty", 3,
         [] {
             screenCatalogueInstallProfileShopper();
             if (const auto user = Manager::DBGetCurrentUser(true)) localRealmWriter([&] { user->creditCards().removeAll(); });
         }},
    };
    // The picking form of the addresses is the checkout's: its addresses popup over the page.
    registry.registerScreen("Profile", "AddressViewController.Select", [&registry] {
        return registry.instantiateViewController("Purchase", PurchaseAddressesPopupView::nibName);
    });
    registry.registerFixture("Profile", "AddressViewController.Select", installCheckoutCardsSample);
    render::registerBackdrop("Profile/AddressViewController.Select", "Purchase/PurchaseCheckoutViewController");
    for (const auto& page : kProfileTabPages) {
        registry.registerScreen(page.storyboard, page.name, [tab = page.tab] { return screenCatalogueMakeProfile(tab); });
        registry.registerFixture(page.storyboard, page.name, [fill = page.fill](ui::ViewController&) { fill(); });
    }

    // The profile's edit forms where the shopper opens them: over her profile, half a second
    // after it shows, as her tap comes. The profile's own form (its edit button)...
    registry.registerScreen("Profile", "ProfileEditViewController", [] { return screenCatalogueMakeProfile(1); });
    registry.registerFixture("Profile", "ProfileEditViewController", [](ui::ViewController& screen) {
        screenCatalogueInstallProfileShopper();
        std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
        Utilities::delay(0.5, [weakScreen] {
            if (const auto profile = std::dynamic_pointer_cast<ProfileViewController>(weakScreen.lock())) {
                profile->openUserInformation(false);
            }
        });
    });
    // ...and the edit-user popup a retailer's layer gives, filled from her record, in the popup
    // container over the profile.
    registry.registerScreen("Profile", "BasicEditUserPopupView", [] { return screenCatalogueMakeProfile(1); });
    registry.registerFixture("Profile", "BasicEditUserPopupView", [](ui::ViewController& screen) {
        screenCatalogueInstallProfileShopper();
        std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
        Utilities::delay(0.5, [weakScreen] {
            const auto profile = std::dynamic_pointer_cast<ProfileViewController>(weakScreen.lock());
            const auto user = Manager::DBGetCurrentUser(false);
            const auto record = user ? user->profile() : std::nullopt;
            if (!profile || !record) return;
            const Json data = {{"firstName", record->firstName().value_or("")},
                               {"lastName", record->lastName().value_or("")},
                               {"email", record->email().value_or("")},
                               {"iuNumber", record->idNumber().value_or("")},
                               {"birth_date", record->birthDate().value_or("")},
                               {"gender", record->gender().value_or("")}};
            // She has taken no picture of herself: the popup shows her gender's placeholder.
            auto popup = BasicEditUserPopupView::fromNib({{"data", data}});
            if (!popup) return;
            auto container = ui::View::make<PopUpContainerView>(nullptr, profile.get(), popup);
            auto* navigation = profile->navigationController();
            auto& host = navigation ? navigation->view() : profile->view();
            container->setFrame(host.bounds());
            host.addSubview(container);
            container->animateIn();
        });
    });

    // Brenmoor's home page with the shopper's own cells of the variant, as much of it as one
    // screen shows whole: the greeting, the delivery slots and the recent orders (the nearest
    // store has screens of its own below).
    registry.registerScreen("Brenmoor", "HomePage", screenCatalogueMakeBrenmoorHome);
    registry.registerFixture("Brenmoor", "HomePage", [](ui::ViewController& screen) {
        screenCatalogueInstallBrenmoorHome(screen, {"header", "welcome_message", "time_slots", "orders"});
    });
    // Its store cell in each of its states, on the page as the shopper meets it: open at noon,
    // closed until the morning at six, closed for the day at eleven at night (a Wednesday of the
    // device's zone), and with no location permission asked for yet.
    for (const auto& [name, hour] : {std::pair<const char*, std::optional<int>>{"StoresCell", 12},
                                     {"StoresCell.ClosedUntil", 6},
                                     {"StoresCell.Closed", 23},
                                     {"StoresCell.NoPermission", std::nullopt}}) {
        registry.registerScreen("Brenmoor", name, screenCatalogueMakeBrenmoorHome);
        registry.registerFixture("Brenmoor", name, [hour = hour](ui::ViewController& screen) {
            if (hour) {
                const auto clock = std::dynamic_pointer_cast<dispatch::ManualClock>(dispatch::MainQueue::shared().clockPtr());
                const auto at = foundation::Calendar().date({2026, 1, 7, *hour, 0, 0, 0, 0});
                if (clock && at) clock->setWallTime(at->secondsSince1970);
            }
            // The store at the top, the slots and the video banner under it, and the list's end.
            screenCatalogueInstallBrenmoorHome(screen, {"header", "welcome_message", "store", "time_slots", "video_banners"},
                                               SectionTypes::store);
            if (!hour) location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::notDetermined);
        });
    }

    // The variant's delivery options where the shopper meets them: on that home page, with the
    // slots of the demo backend, still loading, or failed.
    for (const auto& [name, state] : {std::pair{"DeliveryOptionsCell", 0}, std::pair{"DeliveryOptionsCell.Loading", 1},
                                      std::pair{"DeliveryOptionsCell.Error", 2}}) {
        registry.registerScreen("Brenmoor", name, screenCatalogueMakeBrenmoorHome);
        registry.registerFixture("Brenmoor", name, [state = state](ui::ViewController& screen) {
            // The slots at the top, the recent orders under them, and the list's end.
            screenCatalogueInstallBrenmoorHome(screen, {"header", "welcome_message", "store", "time_slots", "orders"},
                                               SectionTypes::timeSlots);
            if (state == 0) return;
            std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
            Utilities::delay(0.5, [weakScreen, state] {
                const auto shown = weakScreen.lock();
                auto* cell = shown ? screenCatalogueFindView<BrenmoorDeliveryOptionsCell>(shown->view()) : nullptr;
                if (!cell) return;
                // Loaded again: the strip waits with its dots; the failed one then shows its
                // message over them.
                using Load = rx::SignalProducer<rx::Unit, KovaError>;
                cell->observeLoad(Load::never());
                cell->deliveryCollectionView->reloadData();
                cell->deliveryCollectionView->layoutIfNeeded();
                if (state == 2) cell->observeLoad(Load::error(KovaError::badServerResponse()));
            });
        });
    }

    // The membership and preferences pages and their popups; their clubs join the generated
    // catalogue.
    // The membership and preferences pages where a retailer that has them shows them: on a tab of
    // the profile, for the profile's shopper.
    registerProfileAccountScreens(
        registry,
        [] {
            screenCatalogueInstallProfileShopper();
            cacheClubLogos();
        },
        [](std::shared_ptr<KovaProfileViewController> page, const char* key) { return makeProfileShowingPage(std::move(page), key); });

    // The bubbles' sample promotion shows a catalogue's promotion icon (the bubble view asks the
    // picture cache for it under this address before it falls back to a small theme icon).
    // The scaled carousel's cards over the generated catalogue's products and their pictures.
    registry.registerFixture("Elements", "ScalledView", screenCatalogueInstallGeneratedCatalogue);
    registry.registerFixture("Elements", "BubbleView", [](ui::ViewController&) {
        cacheSamplePromotionIcon("https://images.example.invalid/promotions/2-for-1.png");
    });
    // Fixtures that show one view of a page rather than the page: drawn over a plain ground,
    // captioned, and judged by the view's own area.
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Categories/FilterScaleView", "the filter's range slider"},
             {"Elements/BubbleView", "the shelf's picture bubbles"},
             {"Elements/ReportFeedbackView", "the problem report form"},
             {"Home/ContentPromoCell", "the rich content cell, which no page of the app holds"},
             {"Onboarding/VideoViewController",
              "one page of the onboarding pager, which lays its page dots and its next and skip buttons under it"},
             {"Profile/AddressCardView", "the profile's address cards"},
             {"Profile/AddressViewController", "the profile's addresses page"},
             {"Profile/AddressViewController.Empty", "the profile's addresses page, no address yet"},
             {"Profile/CreditCardView", "the profile's payment card faces, a card and the empty one"},
             {"Profile/GenderSwitcher", "the profile form's gender switch, on and off, round and square"},
             {"Profile/MembershipCardView", "the membership cards, made in code and from the layout file"},
             {"Profile/MembershipPopupCardView", "the membership popup's card tiles, chosen and not"},
             {"Profile/MembershipView", "the membership popup's form, the shopper's cards under it"},
             {"Profile/PreferencesCardView", "the preferences cards, on white and on the light brand colour"},
             {"Purchase/DefaultPurchaseGiftCardCell", "the checkout's gift card cell"},
             {"Purchase/DefaultPurchaseLoyaltyCardCell", "the checkout's loyalty card cell"},
             {"Purchase/PurchaseFakeNavigationBar", "the checkout's top bar"},
             {"Shelf/NavigationBar", "the shelf's top bar"},
             {"Shelf/ShelfScrollView", "the shelf's strip of one aisle's products"},
             {"Shelf/NavigationBar.SignedIn", "the shelf's top bar, signed in"}}) {
        registerSingleView(name, caption);
    }
    // Price views stand on a shelf tile's white.
    registerSingleView("Shelf/PriceViews", "the shelf's price views, one style a row", ui::Color::white());
}

}  // namespace kartova::tools
