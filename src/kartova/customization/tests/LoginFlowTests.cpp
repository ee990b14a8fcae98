#include "CustomizationTest.hpp"

#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/signin/SessionExpiredViewController.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace kartova {
namespace {

using S = LoginScreens;
namespace K = LoginScreenDataKeys;

class TestScreen : public KovaLoginScreen {
public:
    explicit TestScreen(S screen) : screen_(screen) {}
    S screen() const override { return screen_; }
    LoginScreenData fetchDataForNextScreen() override { return next; }
    LoginScreenData fetchDataForPreviousScreen() override { return previous; }
    void setupUI() override { ++setups; }
    LoginScreenData next;
    LoginScreenData previous;
    int setups = 0;

private:
    S screen_;
};

class RecordingLaunch : public LaunchManagerProtocol {
public:
    LaunchState currentAppState() const override { return state; }
    void setCurrentAppState(LaunchState s) override { state = s; }
    bool launchAsAnonymous() override {
        ++anonymousLaunches;
        return false;
    }
    void openLoginView(bool fromSessionExpired) override { opened.push_back(fromSessionExpired); }
    void openSplashScreen() override {}
    void openOnboardingView(std::function<void()>) override {}
    void launchIfLoggedIn() override {}
    void openApp() override {}
    void launchAsRegistered(std::function<void(bool, std::optional<KovaError>)>) override {}
    void checkShowSplashBanner(std::function<void()>) override {}
    void startLoginUI(bool) override {}
    std::shared_ptr<VersionManager> versionManager() const override { return nullptr; }
    void setVersionManager(std::shared_ptr<VersionManager>) override {}
    LaunchState state = LaunchState::initial;
    std::vector<bool> opened;
    int anonymousLaunches = 0;
};

/// The token request answers as the test says, off the main queue as the HTTP client does.
class ScriptedAuth : public DefaultAuthAPILayer {
public:
    rx::SignalProducer<rx::Unit, KovaError> retrieveToken(bool withPhoneNumber) override {
        requests.push_back(withPhoneNumber);
        const bool succeed = succeeds;
        return rx::SignalProducer<rx::Unit, KovaError>([succeed](const rx::Observer<rx::Unit, KovaError>& out,
                                                                 const rx::Lifetime&) {
            std::thread([out, succeed] {
                if (succeed) {
                    out.sendCompleted();
                } else {
                    out.sendFailed(KovaError("Token", "refused", 401));
                }
            }).join();
        });
    }
    std::vector<bool> requests;
    bool succeeds = true;
};

class RecordingProfile : public DefaultProfileCustomizationLayer {
public:
    void logout() override { ++logouts; }
    int logouts = 0;
};

class LaunchLayer : public DefaultCustomizationLayer {
public:
    LaunchLayer() {
        launchManager_ = launch;
        profileCustomizationLayer_ = profile;
        apiCustomizationLayer_->setAuthAPILayer(auth);
    }
    std::shared_ptr<ScriptedAuth> auth = std::make_shared<ScriptedAuth>();
    std::shared_ptr<RecordingLaunch> launch = std::make_shared<RecordingLaunch>();
    std::shared_ptr<RecordingProfile> profile = std::make_shared<RecordingProfile>();
};

class LoginFlowTest : public test::CustomizationTest {
protected:
    void SetUp() override {
        CustomizationTest::SetUp();
        for (int i = 0; i <= static_cast<int>(S::None); ++i) {
            const auto screen = static_cast<S>(i);
            const std::string name(toString(screen));
            ui::ScreenRegistry::shared().registerScreen(name, name,
                                                        [screen] { return std::make_shared<TestScreen>(screen); });
        }
    }

    static std::shared_ptr<LoginViewsCustomizationProtocol> variant(const char* name) {
        LoginCustomization settings;
        settings.loginVariant = name;
        return LoginViewsCustomizationFactory::main().makeCustomization(settings);
    }
    static std::optional<S> next(LoginViewsCustomizationProtocol& views, S from, LoginScreenData handed = {}) {
        TestScreen screen(from);
        const auto built = views.fetchNextScreen(screen, handed);
        return built ? std::optional(built->screen()) : std::nullopt;
    }
    static std::optional<S> previous(LoginViewsCustomizationProtocol& views, S from) {
        TestScreen screen(from);
        const auto built = views.fetchPreviousScreen(screen);
        return built ? std::optional(built->screen()) : std::nullopt;
    }
};

TEST_F(LoginFlowTest, NextScreensFollowEachVariantsTable) {
    struct Case {
        const char* variant;
        S from;
        std::optional<std::int64_t> segue;
        std::optional<S> to;
    };
    const std::vector<Case> cases = {
        {"variant1", S::LoginOptionsScreen, 0, std::nullopt},
        {"variant1", S::LoginOptionsScreen, 1, S::LoginPhoneScreen},
        {"variant1", S::LoginOptionsScreen, std::nullopt, S::LoginPhoneScreen},
        {"variant1", S::LoginEmailScreen, 0, S::LoginAccountPlainScreen},
        {"variant1", S::LoginEmailScreen, 1, S::RegistrationCombinedScreen},
        {"variant1", S::LoginEmailScreen, 2, std::nullopt},
        {"variant1", S::LoginNewPasswordScreen, std::nullopt, S::LoginAccountPlainScreen},
        {"variant2", S::LoginOptionsScreen, 0, S::LoginScreenWithMessageForAnonymousUser},
        {"variant2", S::LoginOptionsScreen, 1, S::LoginAccountScreen},
        {"variant2", S::RegistrationAddressScreen, std::nullopt, S::RegistrationFinalScreen},
        {"variant2", S::LoginEmailErrorScreen, std::nullopt, S::LoginAccountScreen},
        {"variant3", S::LoginLicenceScreen, 0, S::LoginAccountScreen},
        {"variant3", S::RegistrationAccountScreen, std::nullopt, std::nullopt},
        {"variant3", S::LoginOptionsScreen, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        LoginScreenData handed;
        if (c.segue) handed[K::segueNumber] = *c.segue;
        const auto views = variant(c.variant);
        EXPECT_EQ(next(*views, c.from, handed), c.to) << c.variant << " from " << toString(c.from);
    }
    // A segue number that is not an integer counts as missing.
    EXPECT_EQ(next(*variant("variant1"), S::LoginOptionsScreen, {{K::segueNumber, std::string("0")}}),
              S::LoginPhoneScreen);
}

TEST_F(LoginFlowTest, BuiltScreensTakeTheirHandOverDataAndTheirDataSource) {
    const auto views = variant("variant2");
    TestScreen errorScreen(S::LoginEmailErrorScreen);
    const auto account = views->fetchNextScreen(errorScreen, {});
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->enableBackButton);
    EXPECT_EQ(account->customizationDataSource.lock(), views);
    EXPECT_EQ(static_cast<TestScreen&>(*account).setups, 1);
    EXPECT_EQ(previous(*views, S::LoginEmailErrorScreen), S::LoginOptionsScreen);
    EXPECT_EQ(previous(*views, S::LoginPhoneScreen), std::nullopt);
    EXPECT_EQ(previous(*variant("variant1"), S::LoginPhoneScreen), S::LoginOptionsScreen);
    // Variant 1 never builds variant 2's screens.
    EXPECT_EQ(variant("variant1")->loginView({{K::view, S::LoginAccountScreen}}), nullptr);
    EXPECT_EQ(variant("variant1")->loginView({{K::view, std::string("LoginPhoneScreen")}}), nullptr);
}

TEST_F(LoginFlowTest, WithoutThePhoneStepTheFirstScreenComesAtOnceAndAStoredGuestTokenLaunchesAsGuest) {
    struct Case {
        const char* variant;
        std::optional<int> phoneStep;  // none: nothing stored
        bool tokenStored;
        S first;
        std::size_t requests;
        bool asGuest;
    };
    const std::vector<Case> cases = {
        {"variant2", std::nullopt, true, S::LoginPhoneScreen, 0, false},
        {"variant2", 1, true, S::LoginPhoneScreen, 0, false},
        {"variant2", 0, true, S::LoginOptionsScreen, 1, true},
        {"variant2", 0, false, S::LoginOptionsScreen, 1, false},
        {"variant3", 0, true, S::LoginAccountScreen, 1, true},
        {"variant3", 1, true, S::LoginPhoneScreen, 0, false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.variant) + " phone step " +
                                  (c.phoneStep ? std::to_string(*c.phoneStep) : "absent") +
                                  (c.tokenStored ? ", token stored" : ", token refused");
        auto launchLayer = std::make_shared<LaunchLayer>();
        launchLayer->auth->succeeds = c.tokenStored;
        CustomizationLayer::set(launchLayer);
        if (c.phoneStep) {
            Manager::defaultsSave(Json(*c.phoneStep), Platform::Data::K_SKIP_BUTTON_STATE,
                                  DataStorageIdentificators::platform);
        } else {
            Manager::defaultsRemove(Platform::Data::K_SKIP_BUTTON_STATE, DataStorageIdentificators::platform);
        }
        const auto first = variant(c.variant)->firstLoginScreen();
        ASSERT_TRUE(first) << label;
        EXPECT_EQ(first->screen(), c.first) << label;
        // The screen is returned before the answer is acted on, which happens on the main queue.
        EXPECT_EQ(launchLayer->launch->anonymousLaunches, 0) << label;
        drain();
        EXPECT_EQ(launchLayer->auth->requests, std::vector<bool>(c.requests, false)) << label;
        EXPECT_EQ(launchLayer->launch->anonymousLaunches, c.asGuest ? 1 : 0) << label;
        EXPECT_EQ(launchLayer->launch->state, c.asGuest ? LaunchManagerProtocol::LaunchState::loginView
                                                        : LaunchManagerProtocol::LaunchState::initial)
            << label;
    }
}

TEST_F(LoginFlowTest, DefaultSwitchesAndVariantOnesDiffer) {
    const auto views = variant("variant2");
    const auto options = views->customization(TestScreen(S::LoginOptionsScreen));
    ASSERT_TRUE(options);
    const auto& record = std::get<LoginOptionsScreenCustomization>(*options);
    EXPECT_EQ(record.imageSize.width, 120);
    EXPECT_EQ(record.imageSize.height, 125);
    EXPECT_FALSE(views->customization(TestScreen(S::LoginEmailScreen)));
    const auto own = variant("variant1")->customization(TestScreen(S::LoginOptionsScreen));
    EXPECT_EQ(std::get<LoginOptionsScreenCustomization>(*own).imageSize.width, 319);
}

TEST_F(LoginFlowTest, VariantOneTitlesByScreenAndWhereTheyShow) {
    const std::map<S, std::string> keys = {
        {S::LoginPhoneScreen, "Login.WalkThroughScreen.SecondPage.LabelText"},
        {S::LoginSMSScreen, "Login.WalkThroughScreen.ThirdPage.TopLabel"},
        {S::LoginEmailScreen, "Login.WalkThroughScreen.LoginEmail.TitleText"},
        {S::LoginAccountPlainScreen, "Login.WalkThroughScreen.LoginAccountPlain.TitleText"},
        {S::LoginNewPasswordScreen, "Login.WalkThroughScreen.LoginNewPassword.TitleText"},
        {S::LoginLicenceScreen, "Login.WalkThroughScreen.FourthPage.TopLabel"},
        {S::LoginAccountScreen, "Login.WalkThroughScreen.EmailAddress.TopLabelText"},
        {S::LoginForgotPasswordScreen, "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordTitle"},
        {S::RegistrationCombinedScreen, "Login.WalkThroughScreen.RegistrationCombined.TitleText"},
    };
    const auto views = variant("variant1");
    // The active sign-in slot decides whether a title shows outside the navigation bar:
    // variant 1's own slot titles the bar, variant 2's shows an image there.
    for (const char* active : {"variant1", "variant2"}) {
        LoginCustomization settings;
        settings.loginVariant = active;
        ExtractedLogic::setLoginCustomization(settings);
        CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
        const bool titledBar = std::string_view(active) == "variant1";
        for (int i = 0; i <= static_cast<int>(S::None); ++i) {
            const auto screen = static_cast<S>(i);
            const auto found = keys.find(screen);
            const auto expected = found == keys.end() ? std::nullopt : std::optional(found->second);
            EXPECT_EQ(views->title(TestScreen(screen), true), expected) << active << " " << toString(screen);
            EXPECT_EQ(views->title(TestScreen(screen), false), titledBar ? std::nullopt : expected)
                << active << " " << toString(screen);
        }
    }
    // The terms screen names the updated terms once they changed.
    Manager::defaultsSave(Json(true), "licenceUpdated", DataStorageIdentificators::data);
    EXPECT_EQ(views->title(TestScreen(S::LoginLicenceScreen), true), "Login.WalkThroughScreen.FourthPage.UpdatedTopLabel");
}

class SessionExpiredTest : public LoginFlowTest {
protected:
    void SetUp() override {
        LoginFlowTest::SetUp();
        LoginCustomization settings;
        settings.loginVariant = "variant2";
        ExtractedLogic::setLoginCustomization(settings);
        launchLayer = std::make_shared<LaunchLayer>();
        CustomizationLayer::set(launchLayer);
        window = std::make_shared<ui::Window>();
        root = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
    }

    ui::ViewController* top() const {
        ui::ViewController* c = root.get();
        while (c->presentedViewController()) c = c->presentedViewController();
        return c;
    }

    void tapConfirm() {
        auto* screen = dynamic_cast<SessionExpiredViewController*>(top());
        ASSERT_NE(screen, nullptr);
        screen->continueButton()->sendActionsForControlEvents(ui::touchUpInside);
        drain();
        advance(1.0);
    }

    std::shared_ptr<LaunchLayer> launchLayer;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(SessionExpiredTest, ShownOnceAndNeverStacked) {
    const auto views = launchLayer->loginViewsCustomizationLayer();
    views->showSessionsExpiredView(SessionType::kartovaSession);
    drain();
    ASSERT_NE(dynamic_cast<SessionExpiredViewController*>(top()), nullptr);
    auto* first = top();
    views->showSessionsExpiredView(SessionType::externalSession);
    drain();
    EXPECT_EQ(top(), first);
}

TEST_F(SessionExpiredTest, OwnSessionWithoutTokenStillLeavesForTheSignIn) {
    launchLayer->loginViewsCustomizationLayer()->showSessionsExpiredView(SessionType::kartovaSession);
    drain();
    advance(1.0);
    tapConfirm();
    drain();
    EXPECT_EQ(launchLayer->profile->logouts, 0);
    EXPECT_EQ(launchLayer->launch->opened, std::vector<bool>{true});
    EXPECT_EQ(dynamic_cast<SessionExpiredViewController*>(top()), nullptr);
}

TEST_F(SessionExpiredTest, OwnSessionWithTokenSignsOutThenOpensTheSignIn) {
    Manager::getKeychain().set("token", "userToken");
    Manager::getKeychain().set("code", "secretCode");
    launchLayer->loginViewsCustomizationLayer()->showSessionsExpiredView(SessionType::kartovaSession);
    drain();
    advance(1.0);
    tapConfirm();
    drain();
    EXPECT_EQ(launchLayer->profile->logouts, 1);
    EXPECT_FALSE(Manager::getKeychain().get("secretCode"));
    EXPECT_EQ(launchLayer->launch->opened, std::vector<bool>{true});
}

}  // namespace
}  // namespace kartova
