#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfScreens.hpp"
#include "kartova/productinfo/ProductInfoScreens.hpp"
#include "kartova/richcontent/RichContentScreens.hpp"

#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/analytics/AnalyticsRouting.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/basket/ContactManager.hpp"
#include "kartova/basket/MessageBar.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/categories/cells/FilterMainCell.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/elements/base/BaseScreen.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "kartova/home/HomePageService.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/media/MediaPickerScreens.hpp"
#include "kartova/orders/OrderScreens.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileEditScreens.hpp"
#include "kartova/profile/PaymentCardScreens.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/checkout/views/CheckoutHeaderScreens.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/Kartova.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/storepicker/StorePickerScreens.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

// The relogin alert's action: wipe the user's data and caches, then the sign-in screen.
void signOutToLogin() {
    Manager::clearAppCache(false);
    Manager::removeUserData(true);
    const auto layer = CustomizationLayer::current();
    const auto launch = layer ? layer->launchManager() : nullptr;
    if (!launch) return;
    const auto loginViews = layer->loginViewsCustomizationLayer();
    launch->startLoginUI(loginViews && loginViews->loginNavigationBarIsHidden());
}

void reloadConfiguration(std::int64_t appId, std::function<void(bool)> done) {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto config = api ? api->appConfigAPILayer() : nullptr;
    if (!config) {
        done(false);
        return;
    }
    // One answer whatever way the load ends.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [once](bool ok) {
        if (auto call = std::exchange(*once, nullptr)) call(ok);
    };
    config->loadAllAppConfig(appId).start(rx::Observer<bool, KovaError>({
        .failed = [answer](const KovaError&) { answer(false); },
        .completed = [answer] { answer(true); },
        .interrupted = [answer] { answer(false); },
    }));
}

std::int64_t currentUserId() {
    const auto user = Manager::DBGetCurrentUser(true);
    return user ? user->userID() : -999;
}

std::optional<UserProperties::CurrentUser> analyticsUser() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return std::nullopt;
    UserProperties::CurrentUser found;
    found.anonymous = user->anonymous();
    if (const auto profile = user->profile()) found.externalId = profile->externalId();
    return found;
}

void downloadImage(const std::string& url, std::function<void(std::shared_ptr<const ui::Image>)> onImage) {
    KVImageDownloader::downloadImage(url, std::nullopt, true)
        .startWithValues([onImage = std::move(onImage)](const KVImageDownloader::ImageDetails& details) {
            onImage(details.image);
        });
}

std::string catalogueFormat() {
    const auto layer = CustomizationLayer::current();
    const auto database = layer ? layer->dataBaseManager() : nullptr;
    return database ? database->currentRemoteRealmVersion() : std::string("v3");
}

std::shared_ptr<const ui::Image> themeImage(std::string_view keyPath) {
    return ResourceManager::shared().UIImageBy(keyPath, true);
}

// What the catalogue model asks of the user data, texts, layout direction and the query engine.
void installCatalogServices() {
    auto& services = catalogServices();
    // The active language first, then every language list (the shared texts, such as the unit
    // names, sit in a list of their own).
    services.localizedString = [](std::string_view keyPath) { return ResourceManager::shared().LocalizedStringBy(keyPath); };
    services.userDatabase = [] { return Manager::getLocalDB(false); };
    services.currentUserAge = [](db::Database* userDatabase) -> std::int64_t {
        const auto layer = CustomizationLayer::current()->dataCustomizationLayer();
        const auto user = Manager::DBGetCurrentUser(false, userDatabase);
        return layer && user ? layer->userAge(*user) : 0;
    };
    services.favoriteProductIds = [] { return Manager::getFavoriteProductsIds(); };
    services.wholeCatalogShelf = [](bool includeUnavailable) {
        auto& engine = ProductManager::main();
        std::vector<ProductsFilterType> filters;
        if (!includeUnavailable) filters.push_back(ProductsFilterType::plain(ProductsFilterType::Kind::available));
        engine.newQuery(std::nullopt, std::move(filters), {ProductSortingTypes::byRank}, nullptr);
        // The shelf itself, not a narrowing of what is on screen (perhaps a filter's result).
        return engine.applyProductsFiltersOverCatalogue();
    };
    services.isRTL = [] { return Utilities::isRTL(); };
    // Main thread: the product belongs to the shelf's own connection.
    services.shelfProductAt = [](std::int64_t index) -> std::optional<Product> {
        const auto& shelf = ShelfViewControllerDataManager::shared();
        if (index < 0 || index >= shelf.itemsCount()) return std::nullopt;
        auto found = shelf.getProduct(index);
        // Padding tiles stand for no product.
        if (!found.isManaged()) return std::nullopt;
        return found;
    };
}

// What the query engine asks of the shelf: its back stack and the ids on screen. The engine
// asks from its query thread; the shelf answers on the main thread.
void installShelfQueryServices() {
    auto& services = queryServices();
    services.shelfProviderBeforeFilters = [] {
        std::optional<ShelfProviderType> type;
        ThreadExtensions::syncOnMain([&] {
            if (const auto provider = BackButtonManager::sharedInstance().shelfProviderBeforeFilters()) {
                type = provider->type;
            }
        });
        return type;
    };
    // The main thread only hands over how to read them: a large shelf's ids are read here, on
    // the asking thread's own connection.
    services.cachedSortedProductsIds = [] {
        std::function<std::vector<std::string>()> read;
        ThreadExtensions::syncOnMain([&] { read = ShelfViewControllerDataManager::shared().productIdsReader(); });
        return read ? read() : std::vector<std::string>{};
    };
    services.shelfResultsOnScreen = [] {
        std::optional<db::ThreadSafeReference<db::Results<Product>>> shelf;
        ThreadExtensions::syncOnMain([&] { shelf = ShelfViewControllerDataManager::shared().catalogueFilterReference(); });
        return shelf;
    };
}

}  // namespace

void installStartUpHooks() {
    ServerErrorHooks::setWindowProvider([] { return KartovaSDK::shared().window(); });
    ServerErrorHooks::setBaseScreenCheck(
        [](const ui::ViewController& screen) { return dynamic_cast<const BaseScreen*>(&screen) != nullptr; });
    ServerErrorHooks::setSignOutHandler(signOutToLogin);
    ServerErrorHooks::setConfigurationReloader(reloadConfiguration);
    ServerErrorHooks::setPushTokenProvider([] { return Manager::pushToken(); });
    ServerErrorHooks::setCurrentUserIdProvider(currentUserId);
    Kartova::setSplashErrorPresenter(
        [](std::function<void()> retry) { MessageBar::showSplashScreenErrorMessage(std::move(retry)); });

    PlatformHooks::setAnalyticConfigHandler(AnalyticsRouting::handleAnalyticConfigData);
    PlatformHooks::setImageDownloader(downloadImage);
    PlatformHooks::setThemeImageProvider(themeImage);
    PlatformHooks::setCatalogFormatProvider(catalogueFormat);
    PlatformHooks::setMetaDataHandler(MetadataManager::handeMetaData);
    // The configuration's texts (the mandatory update's, say) fall back to the language files.
    PlatformHooks::setLocalizedTextProvider(
        [](std::string_view keyPath) { return LocalizeManager::LocalizedStringBy(keyPath, nullptr).value_or(""); });
    UserProperties::setCurrentUserProvider(analyticsUser);
    Utilities::setThemeImageLookup(themeImage);
    installCatalogServices();
    installShelfQueryServices();
    // The launch manager and the login variants find the walk-through's screens by name.
    registerSignInScreens(ui::ScreenRegistry::shared());
    registerSignInPageScreens(ui::ScreenRegistry::shared());
    // The category browser makes its filter cells and its range page from their nibs.
    FilterMainCell::registerNibs(ui::ScreenRegistry::shared());
    FilterScaleView::registerNib(ui::ScreenRegistry::shared());
    registerHomePageScreens(ui::ScreenRegistry::shared());
    // The application's main stack: the shelf at its root, the home page pushed over it when
    // the retailer opens on the home page (the launch manager does that).
    registerMainNavigation(ui::ScreenRegistry::shared());
    Kartova::setHomePageDataLoader([] { HomePageService::sharedInstance().loadHomePageData().start(); });
    // The launch manager and the version service find the launch screens by name.
    registerLaunchScreens(ui::ScreenRegistry::shared());
    // The shelf makes its multi-shelf screen by name; the panorama viewer and the rich content
    // pages can be shown by name too.
    registerMultiShelfScreens(ui::ScreenRegistry::shared());
    // Every catalogue load rebuilds the multi-shelf rows from the category tree.
    MultiShelfHelper::installStageTwoAssembly();
    registerProductInfoScreens(ui::ScreenRegistry::shared());
    registerRichContentScreens(ui::ScreenRegistry::shared());
    // Back in the foreground, the address book is read again when the shopper allowed it.
    AppDelegate::setContactsRefresher([] { ContactManager::sharedInstance().checkAndUpdateContacts(nullptr); });
    // The purchase flow makes its checkout page by name.
    registerCheckoutScreens(ui::ScreenRegistry::shared());
    registerCheckoutPopupScreens(ui::ScreenRegistry::shared());
    registerCheckoutHeaderScreens(ui::ScreenRegistry::shared());
    registerCheckoutCardScreens(ui::ScreenRegistry::shared());
    registerOrderScreens(ui::ScreenRegistry::shared());
    // The favourite stores and the checkout's pick-up open the store picker.
    registerStorePickerScreens(ui::ScreenRegistry::shared());
    // The profile layer makes the profile screen by name; the screen pushes its settings by name.
    registerProfileScreens(ui::ScreenRegistry::shared());
    // The settings screen opens the change-password screen by name; the profile layer makes the
    // edit-user popup from its nib.
    registerProfileEditScreens(ui::ScreenRegistry::shared());
    // The payment cards page opens its card form from the form's nib.
    registerPaymentCardScreens(ui::ScreenRegistry::shared());
    // The avatar and photo sheets, by their names.
    registerMediaPickerScreens(ui::ScreenRegistry::shared());
}

}  // namespace kartova
