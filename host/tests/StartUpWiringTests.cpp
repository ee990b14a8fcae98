// The SDK as the host starts it, with nothing installed by the test: the server error reactions,
// the push token, the analytics routing and provider, and the placeholder download must work
// from start-up alone. The backend is the loopback demo backend; a small service in front of it
// serves the configuration this test needs and scripts the answers of one user-data call.
#include "support/SourceDir.hpp"
#include "StartUpWatcher.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/analytics/AnalyticsRouting.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/config/ManagerMaintenance.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "reactive/SignalProducer.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "security/Keychain.hpp"
#include "services/AnalyticsProviderClient.hpp"
#include "services/PushMessagingClient.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/testkit/AlertDriver.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

namespace kartova::host {
namespace {

namespace gen = catalog_generator;

// The routing this test's configuration carries: one event kept from the provider, one sent.
constexpr const char* kRouting =
    R"([{"event_name":"open_shelf","to_provider":false},{"event_name":"add_to_cart","to_provider":true}])";

/// Serves the configuration with this test's routing and placeholder addresses on the backend
/// itself, and answers the member-card list with a scripted envelope until told otherwise.
class ScriptedService final : public demo::Service {
public:
    std::string name() const override { return "scripted"; }

    void registerRoutes(demo::Router& router, demo::BackendState& state) override {
        router.api("GET", R"(app-config/(\d+))", demo::Access::optionalUser,
                   [&state](const demo::DemoRequest& request) {
                       auto document = state.readFixture("brenmoor-platform-config.json");
                       demo::pointCatalogueLinksHere(document, state, request);
                       const auto base = "http://" + request.header("Host");
                       document["platformData"]["analytics"] = kRouting;
                       document["images"]["product_placeholder_url"] = base + "/Images/placeholder.png";
                       document["images"]["product_placeholder_no_picture_url"] = base + "/Images/placeholder.png";
                       return demo::DemoResponse::data(std::move(document));
                   });
        router.api("GET", "profile/membership", demo::Access::optionalUser, [this](const demo::DemoRequest&) {
            std::lock_guard lock(mutex_);
            if (envelope_.is_null()) return demo::DemoResponse::data(demo::Json::array());
            demo::DemoResponse response;
            response.body = envelope_.dump();
            return response;
        });
    }

    /// The next member-card answers (HTTP 200 with this envelope); null: a normal empty list.
    void answerWith(demo::Json envelope) {
        std::lock_guard lock(mutex_);
        envelope_ = std::move(envelope);
    }

private:
    std::mutex mutex_;
    demo::Json envelope_;
};

// Stands for the retailer's splash, which hands over to the launch manager once it appeared.
class WiringSplash : public ui::ViewController {
public:
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        dispatch::DispatchQueue::main().asyncAfter(
            1.0, [] { CustomizationLayer::current()->launchManager()->launchIfLoggedIn(); });
    }
};

class WiringScreen : public ui::ViewController {};
class LoginStandIn : public ui::ViewController {};

class StartUpWiringTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        render::PangoTextMeasurer::install();
        foundation::FileLocations::setBundleResources(kartova::test::sourceDir() / "host" / "Resources");
        const auto catalogueFolder = makeTempDir("catalogue");
        gen::CatalogSpec spec;
        spec.products = 60;
        gen::writeCatalogueFolder(catalogueFolder, spec, 3);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = kartova::test::sourceDir() / "tools" / "demo-backend" / "fixtures",
            .standardServices = false,
            .catalogueFolder = catalogueFolder});
        // First, so that its routes answer before the standard ones of the same path.
        auto scriptedService = std::make_unique<ScriptedService>();
        scripted = scriptedService.get();
        backend->addService(std::move(scriptedService));
        backend->addService(demo::makeAuthService());
        backend->addService(demo::makePlatformService());
        backend->addService(demo::makeOrdersService());
        backend->addService(demo::makeCartsService());
        backend->addService(demo::makeProfileService());
        backend->addService(demo::makeAddressService());
        backend->addService(demo::makeMembershipService());
        backend->addService(demo::makeRatingService());
        backend->addService(demo::makeCreditCardService());
        backend->addService(demo::makeContactsService());
        backend->addService(demo::makeCatalogueFilesService());
        backend->addService(demo::makeFileService());
        ASSERT_TRUE(backend->start());
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);

        auto& screens = ui::ScreenRegistry::shared();
        screens.registerScreen("KartovaMain", "SplashScreen", [] { return std::make_shared<WiringSplash>(); });
        screens.registerScreen("KartovaMain", "MainNavigation", [] {
            return std::make_shared<ui::NavigationController>(std::make_shared<WiringScreen>());
        });
        screens.registerScreen("KartovaMain", "HomePageController", [] { return std::make_shared<WiringScreen>(); });
        screens.registerScreen("KartovaMain", "LoginViewController", [] { return std::make_shared<LoginStandIn>(); });
    }

    void TearDown() override {
        delegate.reset();
        KartovaTest::TearDown();
        backend.reset();
    }

    /// A later launch of a signed-in shopper.
    void signedInBefore() {
        const auto user = backend->state().createUser("shopper@example.com", "secret-1");
        ASSERT_TRUE(user);
        Manager::getKeychain().set(backend->state().issueToken(*user), "userToken");
        Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);
    }

    /// Launches as the host program does and runs start-up to its end, moving the clock along.
    void startUp() {
        StartUpWatcher watcher([] { return KartovaSDK::shared().window(); }, out, std::nullopt);
        delegate = std::make_shared<AppDelegate>();
        delegate->window = std::make_shared<ui::Window>();
        delegate->didFinishLaunching(Json());
        pumpUntil([&] { return watcher.outcome() != StartUpWatcher::Outcome::running; }, 0.05);
        ASSERT_EQ(watcher.outcome(), StartUpWatcher::Outcome::ready) << out.str();
    }

    /// Pumps the main queue (moving the clock by `step` whenever it is idle) until `done` holds;
    /// the wall-time limit only guards against a hang.
    bool pumpUntil(const std::function<bool()>& done, double step = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (drain() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (step > 0) advance(step);
            }
        }
        return done();
    }

    std::size_t requestCount(std::string_view path) const { return backend->requests(path).size(); }

    std::unique_ptr<demo::DemoBackend> backend;
    ScriptedService* scripted = nullptr;
    std::shared_ptr<AppDelegate> delegate;
    std::ostringstream out;
};

// One test for both answers: the member-card address is formed once per process.
TEST_F(StartUpWiringTest, MaintenanceIsLeftAfterTwoNormalProbesAndForbiddenSignsOutToTheSignIn) {
    signedInBefore();
    startUp();
    ASSERT_TRUE(Manager::getKeychain().get("userToken").has_value());
    const auto window = KartovaSDK::shared().window();
    ui::AlertDriver alerts(window);

    // 503: maintenance until two normal probes, then the configuration is reloaded.
    const auto configurationLoads = requestCount("/backend/app-config/10042");
    const auto maintenanceOn = [] {
        return Manager::defaultsGetBool(std::string(Platform::Data::Maintenance::enabled),
                                        DataStorageIdentificators::platform, false);
    };
    ASSERT_FALSE(maintenanceOn());
    scripted->answerWith({{"responseType", "error"}, {"code", 503}, {"data", {{"message", "Back soon"}}}});
    std::optional<bool> failed;
    Manager::serverGetUserMemberCards([&](bool success, const auto&) { failed = !success; });
    ASSERT_TRUE(pumpUntil([&] { return failed.has_value(); }));
    EXPECT_TRUE(maintenanceOn());
    scripted->answerWith(nullptr);
    // The clock moves on whenever the queue is idle: each normal probe waits the confirmation delay.
    ASSERT_TRUE(pumpUntil([&] { return !Manager::isMaintenanceProbeRunning(); }, 1.0));
    EXPECT_EQ(requestCount("/backend/platforms/noauth/10042"), 2u);
    EXPECT_EQ(requestCount("/backend/app-config/10042"), configurationLoads + 1);
    EXPECT_FALSE(maintenanceOn());

    // 403 "Forbidden": the relogin alert; confirming signs out to the sign-in screen.

    scripted->answerWith({{"responseType", "error"}, {"code", 403}, {"data", "Forbidden"}});
    std::optional<bool> listed;
    Manager::serverGetUserMemberCards([&](bool success, const auto&) { listed = success; });
    ASSERT_TRUE(pumpUntil([&] { return listed.has_value(); }));
    EXPECT_FALSE(*listed);
    advance(ui::AlertController::kFadeDuration);
    ASSERT_TRUE(alerts.isShowing()) << "the relogin alert is shown in the SDK's window";

    ASSERT_TRUE(alerts.tap("Verder te gaan"));
    advance(0.3);  // the animated change of the window's root
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<LoginStandIn*>(window->rootViewController().get()) != nullptr; },
                          0.1));
    EXPECT_FALSE(Manager::getKeychain().get("userToken").has_value());
    EXPECT_FALSE(Manager::DBGetCurrentUser(false).has_value());
    EXPECT_FALSE(Manager::defaultsGetBool("LaunchedBefore", DataStorageIdentificators::staticData, false));
}

TEST_F(StartUpWiringTest, ConfigurationFeedsRoutingProviderAndPlaceholderAndTokenRequestsCarryThePushToken) {
    startUp();

    // The configuration's routing list reached the provider bridge that start-up registered.
    const auto routing = AnalyticsRouting::analyticsData();
    ASSERT_EQ(routing->size(), 2u);
    EXPECT_EQ(routing->at(1), (AnalyticConfigData{"add_to_cart", true, false}));
    const auto provider = services::AnalyticsProviderClient::shared();
    const auto loggedBefore = provider->loggedEvents().size();
    for (const char* name : {"open_shelf", "add_to_cart", "search_done"}) {
        KovaEventManager::current()->sendRawEvent(name, Json::object());
    }
    std::vector<std::string> logged;
    const auto events = provider->loggedEvents();
    for (auto i = loggedBefore; i < events.size(); ++i) logged.push_back(events[i].name);
    EXPECT_EQ(logged, (std::vector<std::string>{"add_to_cart", "search_done"}));

    // The placeholder address of the configuration was fetched.
    ASSERT_TRUE(pumpUntil([&] { return requestCount("/Images/placeholder.png") >= 1; }));

    // A registration token arrives; the next token request carries it.
    services::PushMessagingClient::shared()->setDeviceToken("push-token-7");
    const auto auth = CustomizationLayer::current()->apiCustomizationLayer()->authAPILayer();
    ASSERT_NE(auth, nullptr);
    const auto tokenRequests = requestCount("/backend/auth/token");
    auth->retrieveToken(false).start();
    ASSERT_TRUE(pumpUntil([&] { return requestCount("/backend/auth/token") > tokenRequests; }));
    const auto body = Json::parse(backend->requests("/backend/auth/token").back().body);
    EXPECT_EQ(body.value("pushToken", ""), "push-token-7");
}

}  // namespace
}  // namespace kartova::host
