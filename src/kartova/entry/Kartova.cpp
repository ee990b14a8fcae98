#include "kartova/entry/Kartova.hpp"

#include "foundation/Bundle.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/common/DebugPrint.hpp"
#include "kartova/user/LocalSessionManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/analytics/ReviewAppManager.hpp"
#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/api/LocaleHeadersAdapter.hpp"
#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"
#include "kartova/basket/MessageBar.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/entry/VersionService.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/storage/ManagerInitialSettings.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "security/Keychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/QuilloPlistManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Session.hpp"
#include "reactive/Scheduler.hpp"

#include <atomic>
#include <filesystem>
#include <iostream>

namespace kartova {
namespace {

constexpr const char* kBundleVersionKey = "VelmstadAppVersion";

struct Hooks {
    std::mutex mutex;
    Kartova::SplashErrorPresenter splashError;
    std::function<void()> homePageData;
};

Hooks& hooks() {
    static auto* made = [] {
        auto* value = new Hooks;
        foundation::registerSharedInstanceReset("kartova.Kartova.hooks", [value] {
            std::lock_guard lock(value->mutex);
            value->splashError = nullptr;
            value->homePageData = nullptr;
        });
        return value;
    }();
    return *made;
}

void loadHomePageData() {
    std::function<void()> loader;
    {
        std::lock_guard lock(hooks().mutex);
        loader = hooks().homePageData;
    }
    if (loader) loader();
}

// The SDK's own version: a different one than at the last start means stale caches.
std::string sdkBundleVersion() {
    return foundation::Bundle::shortVersion() + "(" + foundation::Bundle::buildNumber() + ")";
}

std::int64_t applicationIdOfBuild() {
    return DefaultDataBaseManager::applicationId();
}

void copyPreinstalledPlatformList() {
    std::error_code error;
    const auto source = foundation::FileLocations::bundleResources() / "Platform.plist";
    if (!std::filesystem::is_regular_file(source, error)) return;
    const auto target = foundation::FileLocations::documents() / "Platform.plist";
    std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
    if (error) Utilities::printError(error, "Copying the preinstalled platform list");
}

}  // namespace

Kartova::Kartova()
    : localSession_(std::make_unique<LocalSessionManager>()),
      appLifecycleReporter_(std::make_shared<AppLifecycleAnalyticsReporter>()) {}

Kartova& Kartova::main() {
    static Kartova* instance = new Kartova;  // lives for the process
    return *instance;
}

LocalSessionManager& Kartova::localSession() {
    return *localSession_;
}

bool Kartova::debugPrintEnabled() {
    return kartova::debugPrintEnabled();
}

void Kartova::setSplashErrorPresenter(SplashErrorPresenter presenter) {
    std::lock_guard lock(hooks().mutex);
    hooks().splashError = std::move(presenter);
}

void Kartova::setHomePageDataLoader(std::function<void()> loader) {
    std::lock_guard lock(hooks().mutex);
    hooks().homePageData = std::move(loader);
}

void Kartova::initialize(std::shared_ptr<KartovaDelegate> delegate, bool platformPreInstalledWithPlist,
                         bool debugMode, const Json& launchOptions,
                         std::shared_ptr<CustomizationLayerProtocol> customizationLayer) {
    CustomizationLayer::set(std::move(customizationLayer));
    if (const auto root = CustomizationLayer::current()) {
        if (const auto purchase =
                std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer())) {
            purchase->successfulPurchaseCounter = [](const std::string& orderId) {
                ReviewAppManager::addToSuccessfulPurchases(orderId);
            };
        }
    }
    installStartUpHooks();
    removeAllDataIfNeeded();
    setDebugPrintEnabled(debugMode);
    QuilloPlistManager::shared().start({"Data", "StaticData", "Platform"}, false);

    const auto layer = CustomizationLayer::current();
    const auto api = layer->apiCustomizationLayer();
    if (const auto sessions = api ? api->sessionManagerAPILayer() : nullptr) {
        // A second start-up replaces the observation instead of adding one.
        if (const auto old = sessions->disposables()) old->dispose();
        sessions->observeSessionState();
    }
    ApplicationLifecycleObserver::shared().add(main().appLifecycleReporter_);
    net::Session::shared().setAdapters({std::make_shared<LocaleHeadersAdapter>()});
    (void)VersionService::shared();  // starts observing the version check
    if (platformPreInstalledWithPlist) copyPreinstalledPlatformList();
    setAppDelegate(std::move(delegate));

    const bool launchedBefore = Manager::defaultsGetBool("LaunchedBefore", DataStorageIdentificators::staticData, false);
    const bool unknownPlatform = ExtractedLogic::platformID() == PlatformId::unknown;
    if (!launchedBefore) {
        const FirstOpenEvent event(KovaEventInfo::make());
        for (const auto& receiver : KovaEventManager::current()->delegates()) receiver->sendEvent(event);
        Manager::getKeychain().clear();
        Manager::saveInitialSettingsToUserDefaults();
        if (unknownPlatform && platformPreInstalledWithPlist) {
            immediateRoad();
        } else {
            main().observeRemoteResources();
            main().loadPlatfromForFirstLaunch();
        }
    } else if (unknownPlatform &&
               Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform) == -999) {
        immediateRoad();
    } else {
        main().observeRemoteResources();
        if (const auto config = api ? api->appConfigAPILayer() : nullptr) {
            config->loadAllAppConfig(applicationIdOfBuild()).start(rx::Observer<bool, KovaError>({
                .failed = [](const KovaError&) {
                    loadRemoteResources();
                    loadHomePageData();
                },
                .completed = [] {
                    loadRemoteResources();
                    loadHomePageData();
                    Utilities::print("Platform config loaded");
                },
                .interrupted = [] {
                    loadRemoteResources();
                    loadHomePageData();
                },
            }));
        }
    }

    Manager::defaultsSave(Json(true), "appState", DataStorageIdentificators::data);
    if (launchOptions.is_object() && launchOptions.contains("UIApplicationLaunchOptionsRemoteNotificationKey") &&
        launchOptions["UIApplicationLaunchOptionsRemoteNotificationKey"].is_object()) {
        KartovaService::main().showHomePage(nullptr);
    } else {
        std::cout << "Not remote" << std::endl;
    }
}

void Kartova::removeAllDataIfNeeded() {
    const auto version = sdkBundleVersion();
    auto& defaults = foundation::UserDefaults::standard();
    const auto stored = defaults.stringForKey(kBundleVersionKey);
    if (!stored || *stored != version) Manager::clearAppCache(true);
    defaults.setString(kBundleVersionKey, version);
    defaults.synchronize();
}

void Kartova::loadRemoteResources() {
    const auto resources = CustomizationLayer::current()->resourceManagerCustomizationLayer();
    if (!resources) return;
    resources->loadLanguagesFromRemoteResources(resources->getLangList());
    resources->loadThemesFromRemoteResources(resources->getThemeList());
}

void Kartova::observeRemoteResources() {
    std::lock_guard lock(mutex_);
    resourcesLoaded_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(ResourceManager::RemoteResourcesLoaded), [](const foundation::Notification&) { main().startUI(); });
}

void Kartova::immediateRoad() {
    loadRemoteResources();
    {
        std::lock_guard lock(main().mutex_);
        main().resourcesLoaded_.remove();
    }
    if (const auto launch = CustomizationLayer::current()->launchManager(); launch && !DefaultLaunchManager::isUIStarted()) {
        launch->openSplashScreen();
        DefaultLaunchManager::setIsUIStarted(true);
    }
}

void Kartova::loadPlatfromForFirstLaunch() {
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto config = api ? api->appConfigAPILayer() : nullptr;
    if (!config) return;
    MessageBar::hide();
    const auto failed = [] {
        SplashErrorPresenter presenter;
        {
            std::lock_guard lock(hooks().mutex);
            presenter = hooks().splashError;
        }
        Utilities::print("The platform configuration could not be loaded");
        // The user's tap is the retry: no limit, no delay.
        if (presenter) presenter([] { main().loadPlatfromForFirstLaunch(); });
    };
    config->loadAllAppConfig(applicationIdOfBuild())
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<bool, KovaError>({
            .failed = [failed](const KovaError&) { failed(); },
            .completed = [] {
                MessageBar::restyle();
                // The configuration just saved is read fresh.
                Manager::precachedData().removeAll();
                loadRemoteResources();
                loadHomePageData();
            },
            .interrupted = failed,
        }));
}

void Kartova::startUI() {
    {
        std::lock_guard lock(mutex_);
        resourcesLoaded_.remove();
    }
    const auto launch = CustomizationLayer::current()->launchManager();
    if (launch && !DefaultLaunchManager::isUIStarted()) {
        launch->openSplashScreen();
        DefaultLaunchManager::setIsUIStarted(true);
    }
}

}  // namespace kartova
