#include "kartova/backend/KovaError.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorLaunchManager.hpp"

#include "demobackend/TestBackend.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/api/tests/AnswerWait.hpp"
#include "kartova/basket/MessageBar.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/tests/WindowShell.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace kartova {
namespace {

using State = LaunchManagerProtocol::LaunchState;

/// The generic auth layer whose guest sign-in fails as often as told before it reaches the
/// backend.
class GuestFailingAuthLayer : public DefaultAuthAPILayer {
public:
    rx::SignalProducer<rx::Unit, KovaError> signinAsGuest() override {
        if (failures > 0) {
            --failures;
            return rx::SignalProducer<rx::Unit, KovaError>::error(KovaError::badServerResponse());
        }
        return DefaultAuthAPILayer::signinAsGuest();
    }
    int failures = 0;
};

/// Start-up after the splash against the demo backend, with the application's screens present.
class BrenmoorLaunchTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        // Opening the application makes the real main stack, the shelf at its root.
        registerMainNavigation(ui::ScreenRegistry::shared());
        // The catalogue is ready, so opening the application is not held at the splash.
        layer->dataBaseManager()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
        screen = show(std::make_shared<ui::ViewController>());
    }

    BrenmoorLaunchManager& launch() { return dynamic_cast<BrenmoorLaunchManager&>(*layer->launchManager()); }
    std::size_t requests(const char* path) { return backend->requests(std::string("/api/") + path).size(); }
    static std::string signupType() {
        return Manager::defaultsGetString("UserSignupType", DataStorageIdentificators::data, false);
    }
    static bool launchedBefore() {
        return Manager::defaultsGetBool("LaunchedBefore", DataStorageIdentificators::staticData, false);
    }
    bool barShows() {
        auto& bar = MessageBar::bar().containerView();
        return bar.superview() && bar.alpha() > 0.99;
    }
    /// Stores a user of the variant's user type.
    void storeUser(std::int64_t id, bool anonymous) {
        ASSERT_TRUE(localRealmWriterWithRealm([&](db::Database& database) {
            db::Object user(layer->dataCustomizationLayer()->getUserType());
            user.setValue("userID", db::Value(id));
            user.setValue("anonymous", db::Value(anonymous));
            database.add(user);
        }));
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(BrenmoorLaunchTest, TheFirstScreenFollowsTheTokenAndThePlatform) {
    struct Case {
        const char* name;
        std::optional<std::string> token;
        PlatformId platform;
        State expected;
        std::size_t guestSignIns;
    };
    const std::vector<Case> cases = {
        {"no token", std::nullopt, PlatformId::brenmoor, State::loginView, 0},
        // An empty token is no session: it would only send empty credentials.
        {"empty token", "", PlatformId::brenmoor, State::loginView, 0},
        {"blank token", "  ", PlatformId::brenmoor, State::loginView, 0},
        {"token", "token-1", PlatformId::brenmoor, State::inapp, 0},
        {"no token, guest platform", std::nullopt, PlatformId::halvessa, State::inapp, 1},
        {"empty token, guest platform", "", PlatformId::halvessa, State::inapp, 1},
        {"token, guest platform", "token-1", PlatformId::halvessa, State::inapp, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractedLogic::setPlatformID(c.platform);
        Manager::getKeychain().remove("userToken");
        if (c.token) Manager::getKeychain().set(*c.token, "userToken");
        Manager::defaultsSave(Json(""), "UserSignupType", DataStorageIdentificators::data);
        launch().setCurrentAppState(State::splashScreen);
        const auto tokensBefore = requests("auth/token");
        const auto guestsBefore = requests("auth/signin/guest");

        launch().launchIfLoggedIn();
        ASSERT_TRUE(runUntil([&] {
            return launch().currentAppState() == c.expected &&
                   requests("auth/signin/guest") == guestsBefore + c.guestSignIns &&
                   (c.guestSignIns == 0 || signupType() == "anonymous");
        }));
        EXPECT_EQ(requests("auth/token") - tokensBefore, c.guestSignIns) << "a token is asked for only by the guest start";
        if (c.guestSignIns > 0) {
            EXPECT_TRUE(launchedBefore());
            // The guest's token is stored and carries the session from now on.
            EXPECT_TRUE(BrenmoorLaunchManager::hasSessionToken());
        }
    }
}

TEST_F(BrenmoorLaunchTest, AFailedGuestSignInShowsTheErrorBarWhoseTapStartsOverFromTheToken) {
    ExtractedLogic::setPlatformID(PlatformId::halvessa);
    auto auth = std::make_shared<GuestFailingAuthLayer>();
    auth->failures = 1;
    layer->apiCustomizationLayer()->setAuthAPILayer(auth);
    launch().setCurrentAppState(State::splashScreen);

    launch().launchIfLoggedIn();
    ASSERT_TRUE(apitest::runUntilAnswered(
        mainQueue(), [&] { return requests("auth/token") == 1 && MessageBar::bar().containerView().superview(); }, 5));
    settle();
    EXPECT_TRUE(barShows());
    EXPECT_EQ(launch().currentAppState(), State::splashScreen) << "the launch waits for the shopper";
    // The variant's image leads the line, in the text itself (U+FFFC holds its place).
    EXPECT_EQ(MessageBar::bar().messageLabel().text(), "\xEF\xBF\xBC נראה שמשהו השתבש במהלך הטעינה. שננסה שוב?");
    png("brenmoor-guest-start-error");

    touch().tap(MessageBar::bar().clickableView());
    ASSERT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] { return launch().currentAppState() == State::inapp; }, 5));
    EXPECT_EQ(requests("auth/token"), 2u);
    EXPECT_EQ(requests("auth/signin/guest"), 1u);
    EXPECT_EQ(signupType(), "anonymous");
}

TEST_F(BrenmoorLaunchTest, SkippingSignInInsideTheApplicationKeepsTheUser) {
    storeUser(7, false);
    launch().setCurrentAppState(State::inapp);
    EXPECT_TRUE(launch().launchAsAnonymous());
    EXPECT_TRUE(launchedBefore());
    ASSERT_TRUE(Manager::DBGetCurrentUser(false));
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->userID(), 7);

    // Before the application is open the shopper becomes the anonymous user.
    launch().setCurrentAppState(State::loginView);
    EXPECT_FALSE(launch().launchAsAnonymous());
    const auto user = Manager::DBGetCurrentUser(false);
    EXPECT_TRUE(!user || user->anonymous());
}

TEST_F(BrenmoorLaunchTest, AfterSignInTheApplicationOpensAtOnceOnlyForAStoredRegisteredUser) {
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous user" : "registered user");
        Manager::clearLocalRealm();
        storeUser(anonymous ? 1 : 9, anonymous);
        launch().setCurrentAppState(State::loginView);
        bool done = false;
        launch().launchAsRegistered([&](bool, std::optional<KovaError>) { done = true; });
        EXPECT_EQ(launch().currentAppState() == State::inapp, !anonymous);
        EXPECT_TRUE(launchedBefore());
        ASSERT_TRUE(runUntil([&] { return done; }));
        // Opened whatever the loading of the user's data reported.
        EXPECT_EQ(launch().currentAppState(), State::inapp);
    }
}

/// The sign-in walk-through as the relogin alert's sign-in makes it the root.
class ReloginSignIn : public ui::ViewController {};

// A shopper in the application confirms the relogin alert: its sign-in replaces the application
// and leaves the state `inapp`. Whichever way she then signs in, registers or skips, the
// application opens again in place of the sign-in: nothing takes it for open already.
TEST_F(BrenmoorLaunchTest, AfterTheReloginsSignInEveryWayInOpensTheApplicationAgain) {
    const auto shell = std::make_shared<test::WindowShell>(windowPtr());
    setAppDelegate(shell);
    ui::ScreenRegistry::shared().registerScreen(std::string(Constants::storyboardName), "LoginViewController",
                                                [] { return std::make_shared<ReloginSignIn>(); });
    // The session her sign-in leaves, so that nothing the application asks is refused.
    const auto account = backend->state().createUser("yael.cohen@example.com", "Boker2025");
    ASSERT_TRUE(account);
    Manager::getKeychain().set(backend->state().issueToken(*account), "userToken");
    struct Case {
        const char* name;
        bool storedUserAnonymous;  // the user the sign-in leaves on the phone
        // Finishes the sign-in as its screens do; answers when it is done.
        std::function<bool(BrenmoorLaunchManager&)> signIn;
    };
    const auto registered = [this](BrenmoorLaunchManager& manager) {
        bool done = false;
        manager.launchAsRegistered([&](bool, std::optional<KovaError>) { done = true; });
        return runUntil([&] { return done; });
    };
    const std::vector<Case> cases = {
        {"signed in, her account stored", false, registered},
        {"signed in, her account still loading", true, registered},
        // The walk-through's skip: an answer of false has the caller open the application.
        {"skipped", true, [](BrenmoorLaunchManager& manager) {
             if (!manager.launchAsAnonymous()) manager.openApp();
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch().openApp();
        ASSERT_EQ(launch().currentAppState(), State::inapp);
        ASSERT_TRUE(dynamic_cast<ui::NavigationController*>(ui::rootViewController(window())));
        launch().startLoginUI(false);
        ASSERT_TRUE(dynamic_cast<ReloginSignIn*>(ui::rootViewController(window()))) << "the relogin's sign-in";
        ASSERT_EQ(launch().currentAppState(), State::inapp) << "kept by the relogin's sign-in";
        Manager::clearLocalRealm();
        storeUser(c.storedUserAnonymous ? 1 : *account, c.storedUserAnonymous);

        ASSERT_TRUE(c.signIn(launch()));
        auto* navigation = dynamic_cast<ui::NavigationController*>(ui::rootViewController(window()));
        EXPECT_TRUE(navigation && navigation->topViewController()) << "the sign-in is still the root";
        EXPECT_EQ(launch().currentAppState(), State::inapp);
    }
}

}  // namespace
}  // namespace kartova
