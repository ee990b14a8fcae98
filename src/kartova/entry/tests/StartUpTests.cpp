#include "kartova/api/tests/ApiTestSupport.hpp"

#include "foundation/Bundle.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/Environments.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/config/OnboardingSeenFlag.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/AppLauncher.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/config/ManagerRelogin.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/AlertDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kartova {
namespace {

using LaunchState = LaunchManagerProtocol::LaunchState;

class TestWindow : public WindowProvider {
public:
    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
};

class NamedScreen : public ui::ViewController {
public:
    explicit NamedScreen(std::string name) : name(std::move(name)) {}
    std::string name;
};

class LoginTestScreen : public NamedScreen, public LoginScreen {
public:
    LoginTestScreen() : NamedScreen("login") {}
    void setLaunchFromSessionExpired(bool expired) override { fromSessionExpired = expired; }
    bool fromSessionExpired = false;
};

class RecordingReceiver : public EventManagerDelegate {
public:
    void sendEvent(const std::string& name, const Json&) override { names.push_back(name); }
    void sendEvent(const AnalyticsEventProtocol& event) override { names.push_back(event.name()); }
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    std::vector<std::string> names;
};

void registerScreens() {
    auto& screens = ui::ScreenRegistry::shared();
    screens.registerScreen("KartovaMain", "SplashScreen", [] { return std::make_shared<NamedScreen>("splash"); });
    screens.registerScreen("KartovaMain", "MainNavigation", [] { return std::make_shared<ui::NavigationController>(
                                                                      std::make_shared<NamedScreen>("shelf")); });
    screens.registerScreen("KartovaMain", "HomePageController", [] { return std::make_shared<NamedScreen>("home"); });
    screens.registerScreen("KartovaMain", "LoginViewController", [] { return std::make_shared<LoginTestScreen>(); });
    screens.registerScreen("KartovaMain", "SelectPlatformViewController",
                           [] { return std::make_shared<NamedScreen>("platforms"); });
}

// The name of the screen on top of the window's root.
std::string shownScreen(const ui::Window& window) {
    auto* root = ui::rootViewController(window);
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(root)) root = navigation->topViewController();
    auto* named = dynamic_cast<NamedScreen*>(root);
    return named ? named->name : "";
}

class StartUpTest : public apitest::DemoBackendTest {
protected:
    void SetUp() override {
        DemoBackendTest::SetUp();
        registerScreens();
        receiver = std::make_shared<RecordingReceiver>();
        KovaEventManager::current()->setDelegate(receiver);
    }

    EnvironmentConfig loopback() {
        EnvironmentConfig env;
        env.url = backend->apiURL();
        env.resourcesBaseURL = backend->baseURL();
        return env;
    }

    std::unique_ptr<AppLauncher> launch(PlatformId platform) {
        auto launcher = std::make_unique<AppLauncher>(nullptr, platform, &shell, loopback(), LoginCustomization{});
        launcher->setLayerFactory([this] { return layer; });
        launcher->launch();
        return launcher;
    }

    LaunchState state() { return CustomizationLayer::current()->launchManager()->currentAppState(); }

    TestWindow shell;
    std::shared_ptr<RecordingReceiver> receiver;
};

TEST_F(StartUpTest, FirstLaunchLoadsTheConfigurationAndOpensTheSplashOnlyWhenTheResourcesArrive) {
    Manager::getKeychain().set("stale", "userToken");
    const auto launcher = launch(PlatformId::brenmoor);

    // The splash waits for the remote resources.
    EXPECT_EQ(state(), LaunchState::initial);
    EXPECT_FALSE(DefaultLaunchManager::isUIStarted());
    EXPECT_EQ(std::count(receiver->names.begin(), receiver->names.end(), "first_open"), 1);
    EXPECT_FALSE(Manager::getKeychain().get("userToken").has_value());
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_TRUE(defaults.boolForKey("hapticEnabled"));
    ASSERT_TRUE(defaults.contains("modules.home_page_first"));
    EXPECT_FALSE(defaults.boolForKey("modules.home_page_first"));
    EXPECT_TRUE(ExtractedLogic::isHomepageFirst());
    EXPECT_EQ(Constants::URL_API(), backend->apiURL());

    ASSERT_TRUE(runUntil([&] { return state() == LaunchState::splashScreen; }, 20));
    EXPECT_EQ(backend->requests("/api/app-config/10042").size(), 1u);
    EXPECT_FALSE(backend->requests("/Themes/Brenmoor.json").empty());
    EXPECT_TRUE(DefaultLaunchManager::isUIStarted());
    EXPECT_TRUE(Manager::defaultsGetBool("appState", DataStorageIdentificators::data, false));
    ASSERT_TRUE(runUntil([&] { return shownScreen(*shell.window()) == "splash"; }));

    // A later reload of the resources does not open the splash again.
    CustomizationLayer::current()->launchManager()->openLoginView(false);
    foundation::NotificationCenter::defaultCenter().post(std::string(ResourceManager::RemoteResourcesLoaded));
    EXPECT_EQ(state(), LaunchState::loginView);
}

/// A retailer whose user rules make every shopper 17.
class SeventeenDataLayer : public DefaultDataCustomizationLayer {
public:
    std::int64_t userAge(const KartovaUser&) const override { return 17; }
};

class SeventeenLayer : public apitest::TestCustomizationLayer {
public:
    SeventeenLayer() { dataCustomizationLayer_ = std::make_shared<SeventeenDataLayer>(); }
};

TEST_F(StartUpTest, TheCatalogueReachesTextsUserDataAndTheRetailersAgeRuleOnceStarted) {
    layer = std::make_shared<SeventeenLayer>();
    const auto launcher = launch(PlatformId::brenmoor);
    const auto& services = catalogServices();
    ASSERT_TRUE(services.localizedString && services.userDatabase && services.currentUserAge &&
                services.favoriteProductIds && services.wholeCatalogShelf && services.isRTL);
    EXPECT_NE(services.userDatabase(), nullptr);
    EXPECT_EQ(services.currentUserAge(nullptr), 0);  // no user yet
    ASSERT_TRUE(Manager::DBGetCurrentUser(true).has_value());
    EXPECT_EQ(services.currentUserAge(nullptr), 17);
    EXPECT_FALSE(services.isRTL());
}

TEST_F(StartUpTest, TheConfigurationsAttributeMetadataReachesTheDrawerHalfASecondAfterTheSave) {
    const auto launcher = launch(PlatformId::brenmoor);
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/app-config/10042").size() == 1; }, 20));
    ASSERT_TRUE(runUntil([&] {
        advance(0.1);  // the hand-off waits half a second of the main queue's clock
        return !Manager::metaData().empty();
    }, 20));
    std::vector<std::string> keys;
    for (const auto& entry : Manager::metaData()) keys.push_back(entry->keySearching);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "nutrition_information"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "country_of_origin"), keys.end());
    ASSERT_NE(MetadataManager::property("fat"), nullptr);
    EXPECT_EQ(MetadataManager::property("fat")->unit, "g");
}

TEST_F(StartUpTest, LaterLaunchWithoutAPlatformOpensTheSplashAtOnceWithoutAConfigurationRequest) {
    Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);
    const auto launcher = launch(PlatformId::unknown);
    EXPECT_EQ(state(), LaunchState::splashScreen);
    EXPECT_TRUE(DefaultLaunchManager::isUIStarted());
    drain();
    EXPECT_TRUE(backend->requests("/api/app-config/-999").empty());
    EXPECT_TRUE(std::find(receiver->names.begin(), receiver->names.end(), "first_open") == receiver->names.end());
}

TEST_F(StartUpTest, LaterLaunchWhoseConfigurationFailsStillOpensTheSplashAfterTheResources) {
    Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);
    // No configuration is served for this application id.
    Manager::defaultsSave(Json(424242), "platformData.platform_id", DataStorageIdentificators::platform);
    const auto launcher = launch(PlatformId::unknown);
    ASSERT_TRUE(runUntil([&] { return state() == LaunchState::splashScreen; }, 20));
    EXPECT_EQ(backend->requests("/api/app-config/424242").size(), 1u);
}

TEST_F(StartUpTest, AnSDKUpdateClearsTheCachesBeforeStartUpReadsThem) {
    const auto version = foundation::Bundle::shortVersion() + "(" + foundation::Bundle::buildNumber() + ")";
    struct Case {
        const char* name;
        std::optional<std::string> storedVersion;
        bool cleared;
    };
    const Case cases[] = {
        {"first start of the device", std::nullopt, true},
        {"another SDK version", "0.0.0(0)", true},
        {"the same version", version, false},
    };
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storedVersion) {
            defaults.setString("VelmstadAppVersion", *c.storedVersion);
        } else {
            defaults.removeObjectForKey("VelmstadAppVersion");
        }
        Manager::defaultsSave(Json("kept"), "cacheProbe", DataStorageIdentificators::data);
        const auto launcher = launch(PlatformId::brenmoor);
        EXPECT_EQ(Manager::defaultsGetAny("cacheProbe", DataStorageIdentificators::data).has_value(), !c.cleared);
        EXPECT_EQ(defaults.stringForKey("VelmstadAppVersion"), version);
        drain();
    }
}

TEST_F(StartUpTest, OnlyALaunchFromARemoteNotificationSkipsTheNotRemoteNote) {
    struct Case {
        const char* name;
        Json options;
        bool fromNotification;
    };
    const Case cases[] = {
        {"no options", nullptr, false},
        {"other options", Json{{"UIApplicationLaunchOptionsURLKey", "kartova://x"}}, false},
        {"notification that is no dictionary", Json{{"UIApplicationLaunchOptionsRemoteNotificationKey", "push"}}, false},
        {"notification", Json{{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"aps", Json::object()}}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        AppLauncher launcher(c.options, PlatformId::brenmoor, &shell, loopback(), LoginCustomization{});
        launcher.setLayerFactory([this] { return layer; });
        launcher.launch();
        const auto printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("Not remote") == std::string::npos, c.fromNotification) << printed;
        drain();
    }
}

TEST_F(StartUpTest, AnAnimatedRootChangeCompletesAfterThreeTenthsOfASecond) {
    ExtractedLogic logic(&shell, loopback(), PlatformId::brenmoor, LoginCustomization{});
    const auto old = std::make_shared<NamedScreen>("old");
    ui::setRootViewController(*shell.window(), old);
    const auto next = std::make_shared<NamedScreen>("next");
    std::optional<bool> finished;
    logic.changeRootViewController(next, true, [&](bool done) { finished = done; });
    advance(0.29);
    EXPECT_FALSE(finished.has_value());
    advance(0.01);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(shownScreen(*shell.window()), "next");
    drain();
    EXPECT_EQ(old->view().superview(), nullptr);
}

TEST_F(StartUpTest, AnAnimatedRootChangeOverANavigationLeavesNothingOfTheOldRootBehind) {
    // The old stack's screens are let go of in a turn after the one that puts the new root up;
    // once it has run, nothing of the old root is on the window or kept alive.
    ExtractedLogic logic(&shell, loopback(), PlatformId::brenmoor, LoginCustomization{});
    auto first = std::make_shared<NamedScreen>("home");
    auto second = std::make_shared<NamedScreen>("details");
    const std::weak_ptr<ui::ViewController> firstGone = first, secondGone = second;
    auto old = std::make_shared<ui::NavigationController>(first);
    old->pushViewController(second, false);
    first.reset();
    second.reset();
    ui::setRootViewController(*shell.window(), old);
    drain();
    const auto next = std::make_shared<NamedScreen>("next");
    logic.changeRootViewController(next, true, nullptr);
    EXPECT_TRUE(old->viewControllers().empty());
    advance(0.3);
    drain();
    EXPECT_EQ(shownScreen(*shell.window()), "next");
    EXPECT_EQ(old->view().superview(), nullptr);
    EXPECT_TRUE(firstGone.expired()) << "the old stack's first screen was kept alive";
    EXPECT_TRUE(secondGone.expired()) << "the old stack's top screen was kept alive";
}

TEST_F(StartUpTest, ReturningToTheForegroundRefreshesContactsAndOffersTheVisibleScreen) {
    const auto delegate = std::make_shared<AppDelegate>();
    delegate->applicationWillEnterForeground();  // nothing installed: nothing to do

    int refreshes = 0;
    std::vector<std::string> offered;
    AppDelegate::setContactsRefresher([&] { ++refreshes; });
    AppDelegate::setForegroundScreenRestorer([&](ui::ViewController& visible) {
        const auto* named = dynamic_cast<NamedScreen*>(&visible);
        offered.push_back(named ? named->name : "?");
    });
    auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<NamedScreen>("shelf"));
    ui::setRootViewController(*KartovaSDK::shared().window(), navigation);
    delegate->applicationWillEnterForeground();
    navigation->pushViewController(std::make_shared<NamedScreen>("product"), false);
    delegate->applicationWillEnterForeground();

    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(offered, (std::vector<std::string>{"shelf", "product"}));
    EXPECT_TRUE(Manager::defaultsGetBool("appState", DataStorageIdentificators::data, false));
}

class LaunchManagerTest : public StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        shellLogic = std::make_shared<ExtractedLogic>(&shell, loopback(), PlatformId::unknown, LoginCustomization{});
        setAppDelegate(shellLogic);
        manager = std::dynamic_pointer_cast<DefaultLaunchManager>(CustomizationLayer::current()->launchManager());
        ASSERT_TRUE(manager);
    }
    std::string shown() {
        drain();
        advance(1);
        return shownScreen(*shell.window());
    }
    std::shared_ptr<ExtractedLogic> shellLogic;
    std::shared_ptr<DefaultLaunchManager> manager;
};

TEST_F(LaunchManagerTest, LaunchIfLoggedInChoosesByTokenVerifiedMobileAndPlatform) {
    struct Case {
        std::optional<std::string> token;
        bool mobileVerified;
        PlatformId platform;
        LaunchState expected;
        std::string screen;
    };
    const Case cases[] = {
        {"   \n", false, PlatformId::brenmoor, LaunchState::loginView, "login"},
        {std::nullopt, true, PlatformId::unknown, LaunchState::selectPlatorm, "platforms"},
        {std::nullopt, true, PlatformId::brenmoor, LaunchState::loginView, "login"},
        {"token-1", false, PlatformId::brenmoor, LaunchState::inapp, "home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        manager->setCurrentAppState(LaunchState::initial);
        if (c.token) {
            Manager::getKeychain().set(*c.token, "userToken");
        } else {
            Manager::getKeychain().remove("userToken");
        }
        Manager::defaultsSave(Json(c.mobileVerified), "isMobileVerified", DataStorageIdentificators::staticData);
        ExtractedLogic::setPlatformID(c.platform);
        ExtractedLogic::setIsHomepageFirst(c.platform == PlatformId::brenmoor);
        manager->launchIfLoggedIn();
        EXPECT_EQ(manager->currentAppState(), c.expected);
        EXPECT_EQ(shown(), c.screen);
    }
}

TEST_F(LaunchManagerTest, OpenAppWaitsForThePreparedCatalogueUnlessTheHomePageComesFirst) {
    ExtractedLogic::setIsHomepageFirst(false);
    manager->setCurrentAppState(LaunchState::loginView);
    manager->openApp();
    EXPECT_EQ(manager->currentAppState(), LaunchState::splashScreen);
    EXPECT_EQ(shown(), "splash");
    EXPECT_TRUE(Manager::DBGetCurrentUser(false).has_value());

    manager->dbLoader()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
    manager->openApp();
    EXPECT_EQ(manager->currentAppState(), LaunchState::inapp);
    EXPECT_EQ(shown(), "shelf");

    // Home page first: the home page on top of the storyboard's root, whatever the catalogue.
    manager->dbLoader()->dbState = DefaultDataBaseManager::DataBaseState::loadingDB;
    ExtractedLogic::setIsHomepageFirst(true);
    manager->openApp();
    EXPECT_EQ(shown(), "home");
    auto* navigation = dynamic_cast<ui::NavigationController*>(ui::rootViewController(*shell.window()));
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(LaunchManagerTest, ScreensAreInstalledOncePerStateAndSessionExpiryReachesTheSignIn) {
    manager->openSplashScreen();
    auto* first = ui::rootViewController(*shell.window());
    shown();
    manager->openSplashScreen();
    shown();
    EXPECT_EQ(ui::rootViewController(*shell.window()), first);

    manager->openLoginView(true);
    EXPECT_EQ(shown(), "login");
    auto* navigation = dynamic_cast<ui::NavigationController*>(ui::rootViewController(*shell.window()));
    ASSERT_NE(navigation, nullptr);
    EXPECT_TRUE(dynamic_cast<LoginTestScreen*>(navigation->topViewController())->fromSessionExpired);

    // While already on the sign-in, nothing is replaced.
    manager->openLoginView(false);
    EXPECT_TRUE(dynamic_cast<LoginTestScreen*>(dynamic_cast<ui::NavigationController*>(
                                                    ui::rootViewController(*shell.window()))
                                                    ->topViewController())
                    ->fromSessionExpired);

    // The onboarding seen while on the sign-in goes on to the application.
    Manager::defaultsSave(Json(true), onboardingSeenFlagKey(), DataStorageIdentificators::staticData);
    int completions = 0;
    ExtractedLogic::setIsHomepageFirst(true);
    manager->openOnboardingView([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->currentAppState(), LaunchState::inapp);
    manager->openOnboardingView([&] { ++completions; });
    EXPECT_EQ(completions, 2);
}

// The server's "sign in again" alert, confirmed while the shopper is in the application: the
// user's data and token go, and the launch manager makes a new sign-in screen the window's root,
// in a navigation controller exactly when the layer's sign-in hides its bar; the state stays.
TEST_F(LaunchManagerTest, TheReloginAlertMakesTheSignInTheRootAndKeepsTheState) {
    installStartUpHooks();
    ServerErrorHooks::setWindowProvider([this] { return shell.window(); });
    Manager::getKeychain().set("token-1", "userToken");
    ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    manager->setCurrentAppState(LaunchState::inapp);
    ui::setRootViewController(*shell.window(), std::make_shared<NamedScreen>("shelf"));
    shell.window()->makeKeyAndVisible();
    ASSERT_EQ(shown(), "shelf");

    Manager::showAlertWithRelogin();
    advance(1);
    ui::AlertDriver alerts(shell.window());
    ASSERT_TRUE(alerts.isShowing());
    const auto buttons = alerts.buttonTitles();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(alerts.tap(buttons.front()));

    EXPECT_EQ(shown(), "login");
    const auto loginViews = CustomizationLayer::current()->loginViewsCustomizationLayer();
    ASSERT_TRUE(loginViews);
    auto* root = ui::rootViewController(*shell.window());
    auto* navigation = dynamic_cast<ui::NavigationController*>(root);
    EXPECT_EQ(navigation != nullptr, loginViews->loginNavigationBarIsHidden());
    EXPECT_NE(dynamic_cast<LoginTestScreen*>(navigation ? navigation->topViewController() : root), nullptr);
    EXPECT_FALSE(Manager::getKeychain().get("userToken").has_value()) << "the session's token is gone";
    EXPECT_EQ(manager->currentAppState(), LaunchState::inapp) << "the state is not the sign-in's to change";

    // Asked directly, each way in turn.
    for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "in a navigation controller" : "bare");
        manager->startLoginUI(wrapped);
        EXPECT_EQ(shown(), "login");
        root = ui::rootViewController(*shell.window());
        navigation = dynamic_cast<ui::NavigationController*>(root);
        EXPECT_EQ(navigation != nullptr, wrapped);
        EXPECT_NE(dynamic_cast<LoginTestScreen*>(navigation ? navigation->topViewController() : root), nullptr);
    }
}

// The relogin's sign-in keeps the state `inapp`, yet the application is gone: a sign-in finished
// on it opens the application again.
TEST_F(LaunchManagerTest, ASignInAfterTheReloginAlertOpensTheApplicationAgain) {
    installStartUpHooks();
    ServerErrorHooks::setWindowProvider([this] { return shell.window(); });
    ExtractedLogic::setIsHomepageFirst(true);
    manager->openApp();
    shell.window()->makeKeyAndVisible();
    ASSERT_EQ(shown(), "home");
    Manager::showAlertWithRelogin();
    advance(1);
    ui::AlertDriver alerts(shell.window());
    ASSERT_TRUE(alerts.tap(std::string(Manager::kReloginActionTitle)));
    ASSERT_EQ(shown(), "login");
    ASSERT_EQ(manager->currentAppState(), LaunchState::inapp);

    int completions = 0;
    manager->launchAsRegistered([&](bool success, std::optional<KovaError>) { completions += success ? 1 : 100; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shown(), "home");
    EXPECT_EQ(manager->currentAppState(), LaunchState::inapp);

    // Once it is open, a later sign-in over it leaves it as it is.
    auto* app = ui::rootViewController(*shell.window());
    manager->launchAsRegistered(nullptr);
    EXPECT_EQ(ui::rootViewController(*shell.window()), app);
}

// A first run shows the onboarding pager over the current screen; once the shopper skipped it,
// its seen flag sends the next request straight into the application.
TEST_F(LaunchManagerTest, OnboardingShowsOverTheRootUntilTheShopperHasSeenIt) {
    registerLaunchScreens(ui::ScreenRegistry::shared());
    manager->openSplashScreen();
    shown();
    auto* root = ui::rootViewController(*shell.window());
    int completions = 0;
    manager->openOnboardingView([&] { ++completions; });
    shown();
    auto* pager = dynamic_cast<OnboardingViewController*>(root->presentedViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_TRUE(pager->needToDismiss);
    EXPECT_EQ(manager->currentAppState(), LaunchState::onboarding);
    EXPECT_EQ(completions, 1);

    manager->openOnboardingView([&] { ++completions; });  // already showing: nothing new
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(root->presentedViewController(), pager);

    pager->skipButtonPressed();
    shown();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(Manager::defaultsGetBool(onboardingSeenFlagKey(), DataStorageIdentificators::staticData, false));

    manager->setCurrentAppState(LaunchState::loginView);
    ExtractedLogic::setIsHomepageFirst(true);
    manager->openOnboardingView([&] { ++completions; });
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(shown(), "home");
}

TEST_F(LaunchManagerTest, DatabaseReadyReachesTheHomePageModelOnceAndOpensTheAppOnlyForHalvessa) {
    struct Listener : HomePageCustomizationLayerProtocol::DatabaseListener {
        void databaseReady() override { ++count; }
        int count = 0;
    };
    struct Home : HomePageCustomizationLayerProtocol {
        std::shared_ptr<DatabaseListener> homePageViewModel() const override { return model; }
        std::shared_ptr<DatabaseListener> homePageController() const override { return controller; }
        std::shared_ptr<Listener> model = std::make_shared<Listener>();
        std::shared_ptr<Listener> controller = std::make_shared<Listener>();
    };
    struct Layer : apitest::TestCustomizationLayer {
        Layer() { homePageCustomizationLayer_ = home; }
        std::shared_ptr<Home> home = std::make_shared<Home>();
    };
    for (const auto platform : {PlatformId::brenmoor, PlatformId::halvessa}) {
        auto homeLayer = std::make_shared<Layer>();
        CustomizationLayer::set(homeLayer);
        AppLauncher launcher(nullptr, platform, &shell, loopback(), LoginCustomization{});
        auto& center = foundation::NotificationCenter::defaultCenter();
        center.post(DefaultDataBaseManager::DataBaseDownloadFinished);
        center.post(DefaultDataBaseManager::DataBaseDownloadFinished);
        EXPECT_EQ(homeLayer->home->model->count, 1);
        EXPECT_EQ(homeLayer->home->controller->count, 2);
        const auto opened = homeLayer->launchManager()->currentAppState();
        if (platform == PlatformId::halvessa) {
            // Not home page first and no catalogue: the application waits on the splash.
            EXPECT_EQ(opened, LaunchState::splashScreen);
        } else {
            EXPECT_EQ(opened, LaunchState::initial);
        }
    }
}

class FacadeTest : public StartUpTest {};

TEST_F(FacadeTest, InitializeAcceptsExactlyTheTwoRetailersOfTheFacade) {
    apitest::LogCapture log;
    for (const char* id : {"Brenmoor", "", "vantrel"}) {
        EXPECT_FALSE(KartovaSDK::shared().initialize(id)) << id;
    }
    EXPECT_EQ(KartovaSDK::shared().launcher(), nullptr);
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Trying to initialize KartovaSDK with unknown platformID") !=
                                       std::string::npos;
                            }),
              3);
}

// A second start in one process begins clean: the layer the host chose before and the screens
// of the first start are gone once the shared instances are reset.
TEST_F(FacadeTest, AResetSDKForgetsTheChosenLayerAndTheScreensOfTheStartBefore) {
    auto& sdk = KartovaSDK::shared();
    sdk.setCustomizationLayerFactory([this] { return layer; });
    const auto before = std::make_shared<NamedScreen>("before");
    ui::setRootViewController(*sdk.window(), before);
    foundation::resetSharedInstances();
    ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);  // the start talks to the loopback backend

    EXPECT_NE(ui::rootViewController(*sdk.window()), before.get());
    EXPECT_EQ(shownScreen(*sdk.window()), "");
    ASSERT_TRUE(sdk.initialize("brenmoor"));
    EXPECT_NE(CustomizationLayer::current(), layer);
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultCustomizationLayer>(CustomizationLayer::current()));
}

TEST_F(FacadeTest, StartingTheFlowSignsOutOnlyForADifferentHostUserAndFinishingGivesTheScreenBack) {
    struct Host : KVDelegate {
        void userRegistered(const KVUser&) override {}
        void userLoggedIn(const KVUser&) override {}
        void userLoggedOut() override {}
        void flowFinished() override { ++finished; }
        int finished = 0;
    };
    auto host = std::make_shared<Host>();
    auto hostWindow = std::make_shared<ui::Window>();

    (void)Manager::DBGetCurrentUser(true);
    const auto markAnonymous = [](bool anonymous) {
        localRealmWriter([anonymous] {
            auto user = *Manager::DBGetCurrentUser(false);
            user.set("anonymous", anonymous);
        });
    };
    markAnonymous(true);
    KartovaSDK::shared().startKartovaFlow(hostWindow, host, std::nullopt, std::nullopt);
    EXPECT_EQ(layer->profile->logouts, 0);
    EXPECT_TRUE(KartovaSDK::shared().window()->isKeyWindow());

    // The application delegate hands over no user on every launch: the shopper stays signed in.
    markAnonymous(false);
    KartovaSDK::shared().startKartovaFlow(hostWindow, host, std::nullopt, std::nullopt);
    EXPECT_EQ(layer->profile->logouts, 0);

    // The host user the session already adopted: nothing changes.
    SDKConsumerSession::shared().setUserSessionToken("host-1");
    KartovaSDK::shared().startKartovaFlow(hostWindow, host, KVUser("host-1"), std::nullopt);
    EXPECT_EQ(layer->profile->logouts, 0);

    // A different host user: the stored registered one is signed out first.
    KartovaSDK::shared().startKartovaFlow(hostWindow, host, KVUser("host-2"), std::nullopt);
    EXPECT_EQ(layer->profile->logouts, 1);

    SDKManager::finishKVFlow();
    EXPECT_EQ(host->finished, 1);
    EXPECT_TRUE(hostWindow->isKeyWindow());
    SDKManager::finishKVFlow();  // the window is forgotten; the delegate is told again
    EXPECT_EQ(host->finished, 2);
    host.reset();
    SDKManager::finishKVFlow();  // a released delegate is skipped
}

TEST(EnvironmentsTest, RestAddressesFollowTheCaseAndTheRestTheBuildsEnvironment) {
    const std::pair<Environments, std::string> paths[] = {
        {Environments::development, "/backend/"}, {Environments::alternate, "/api/"},
        {Environments::test, "/backend/"},        {Environments::acceptance, "/backend/"},
        {Environments::production, "/backend/"},  {Environments::developerMachine, "/api/bm/"},
        {Environments::localNetwork, "/api/"},
    };
    for (const auto& [environment, path] : paths) {
        const auto config = asEnvironmentConfig(environment);
        EXPECT_TRUE(config.url.ends_with(path)) << config.url;
        EXPECT_TRUE(config.resourcesBaseURL.ends_with("/ios-remote-resources"));
        EXPECT_EQ(config.eventsPath, "bm_get_events_tst");
        ASSERT_TRUE(config.eventsHeaders.has_value());
        EXPECT_EQ(config.eventsHeaders->at("sec_token").size(), 16u);
    }
    EXPECT_EQ(asEnvironmentConfig(Environments::test, Environments::production).eventsPath, "bm_get_events_prod");
    EXPECT_EQ(environmentFromValue(7), Environments::development);
    EXPECT_EQ(environmentFromValue(6), Environments::localNetwork);
}

class LifecycleTest : public test::KartovaTest {};

TEST_F(LifecycleTest, ObserversAreToldInOrderOnceEachAndOnlyForWhatTheyImplement) {
    struct Both : ApplicationLifecycleObserverDelegate {
        explicit Both(std::vector<std::string>& log) : log(log) {}
        void applicationDidBecomeActive() override { log.push_back("both:active"); }
        void applicationDidEnterBackground() override { log.push_back("both:background"); }
        std::vector<std::string>& log;
    };
    struct ActiveOnly : ApplicationLifecycleObserverDelegate {
        explicit ActiveOnly(std::vector<std::string>& log) : log(log) {}
        void applicationDidBecomeActive() override { log.push_back("active-only:active"); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    auto both = std::make_shared<Both>(log);
    auto& observer = ApplicationLifecycleObserver::shared();
    observer.add(both);
    observer.add(std::make_shared<ActiveOnly>(log));
    observer.add(both);
    EXPECT_EQ(observer.count(), 2u);

    auto& application = ui::Application::shared();
    application.enterBackground();
    application.becomeActive();
    EXPECT_EQ(log, (std::vector<std::string>{"both:background", "both:active", "active-only:active"}));
}

TEST_F(LifecycleTest, StatusBarInCallFollowsTheFrameHeightAndURLsGoByScheme) {
    auto delegate = std::make_shared<AppDelegate>();
    delegate->willChangeStatusBarFrame(40);
    EXPECT_TRUE(isStatusBarInCall());
    delegate->willChangeStatusBarFrame(20);
    EXPECT_FALSE(isStatusBarInCall());
    // No scheme, or one nobody handles: the identity provider's client, which takes none.
    EXPECT_FALSE(delegate->openURL("no-scheme-here", nullptr));
    EXPECT_FALSE(delegate->openURL("https://example.com/x", nullptr));
}

}  // namespace
}  // namespace kartova
