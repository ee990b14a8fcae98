// The registration's address step with the Brenmoor layer (its address popup and the
// backend's address check) against the demo backend: the check, the sign-up it runs in the
// second login variant with everything the steps collected, and the answers that are no sign-up.
#include "kartova/signin/tests/SignInPageTestSupport.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/api/SDKConsumerSession.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/RegistrationAddressScreen.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/AlertController.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Alert = WalkThroughScreenLocalization::FourthPage;
constexpr const char* kRegEmail = "noa.levi@example.com";
constexpr const char* kRegPassword = "Shalom2024";

/// The Brenmoor layer with the second login variant, or with one whose sign-up answers as given.
class RegistrationBrenmoorLayer : public BrenmoorCustomizationLayer {
public:
    explicit RegistrationBrenmoorLayer(std::optional<bool> signUpAnswer) {
        const LoginCustomization settings{.loginVariant = "variant2"};
        if (!signUpAnswer) {
            loginViewsCustomizationLayer_ = LoginViewsCustomizationFactory::main().makeCustomization(settings);
            return;
        }
        class Answering : public LoginViewsCustomizationVariant2 {
        public:
            Answering(const LoginCustomization& settings, bool answer)
                : LoginViewsCustomizationVariant2(settings), answer_(answer) {}
            rx::SignalProducer<bool, KovaError> registerUser() override {
                return rx::SignalProducer<bool, KovaError>::value(answer_);
            }

        private:
            bool answer_;
        };
        loginViewsCustomizationLayer_ = std::make_shared<Answering>(settings, *signUpAnswer);
    }
};

class BrenmoorRegistrationAddressTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        useLayer(std::nullopt);
        DefaultAddressPopup::registerNibs(ui::ScreenRegistry::shared());
    }
    static void useLayer(std::optional<bool> signUpAnswer) {
        CustomizationLayer::set(std::make_shared<RegistrationBrenmoorLayer>(signUpAnswer));
    }
    template <class Page>
    std::shared_ptr<Page> openPage(const std::string& name) {
        auto page = open<Page>(name);
        settle(0.5);
        return page;
    }
    void tapContinue(KovaLoginScreen& page) { touch().tap(*page.continueView().continueButton()); }
    static AuthManagerProtocol& auth() { return *CustomizationLayer::current()->authManager(); }
    static Json& form() { return auth().registrationData(); }
    static std::optional<std::string> alertTitle(const ui::ViewController& page) {
        const auto* alert = dynamic_cast<const ui::AlertController*>(page.presentedViewController());
        return alert ? alert->title() : std::nullopt;
    }
    /// What the registration form holds when the shopper reaches the address step.
    static void formBeforeTheAddress(const std::string& email = kRegEmail) {
        auth().setRegistrationData(Json{
            {"profile", {{"firstName", "Noa"}, {"lastName", "Levi"}, {"subscription", Json::object()}}},
            {"email", email},
            {"address", {{"city", "Tel Aviv"}, {"street", "Dizengoff"}, {"house", "50"}, {"apartment", "7"}, {"floor", "3"}}}});
        // The combined page's way of storing the account: names, password and identity number.
        auth().setPassword(kRegPassword, "Noa", "Levi", "000000018");
    }
};

TEST_F(BrenmoorRegistrationAddressTest, AddressIsCheckedThenTheSignUpSendsEverythingAndASecondSignInWorks) {
    formBeforeTheAddress();
    auto page = openPage<RegistrationAddressScreen>("RegistrationAddressScreen");
    ASSERT_TRUE(page->addressView) << "the address popup is embedded";
    EXPECT_EQ(page->addressView->city->text(), "Tel Aviv") << "restored from the form";
    ASSERT_EQ(page->state(), RegistrationAddressScreen::AddressState::allowChecking);
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return page->state() == RegistrationAddressScreen::AddressState::valid && !page->isBusy(); }));
    EXPECT_EQ(walkThrough->count("next"), 0u) << "checking does not move on";
    settle(0.5);  // the button takes taps again once its dots have faded
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    const auto account = backend->state().findUser(kRegEmail);
    ASSERT_TRUE(account);
    const auto user = backend->state().user(*account);
    EXPECT_EQ(user->profile.value("firstName", ""), "Noa");
    EXPECT_EQ(user->profile.value("membership", ""), "000000018") << "the identity number is sent";
    ASSERT_TRUE(user->data.contains("addresses"));
    EXPECT_EQ(user->data["addresses"][0].value("street", ""), "Dizengoff");
    EXPECT_TRUE(form().empty() || !form().contains("account")) << "the form is emptied";
    EXPECT_EQ(boolValue(page->fetchDataForNextScreen(), LoginScreenDataKeys::finalScreenAddressUnsupported), false);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*account)) << "the new account's session";

    // Registered shoppers stay: the same address and password sign in again.
    std::optional<bool> signedIn;
    auth().login(kRegEmail, kRegPassword, [&](bool success, std::optional<KovaError>, std::optional<int>) { signedIn = success; });
    ASSERT_TRUE(waitFor([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn);
}

TEST_F(BrenmoorRegistrationAddressTest, AnAddressTypedInFullIsCheckedAsTheKeyboardGoes) {
    formBeforeTheAddress();
    form()["address"] = Json::object();
    auto page = openPage<RegistrationAddressScreen>("RegistrationAddressScreen");
    ASSERT_TRUE(page->addressView);
    auto& popup = *page->addressView;
    for (const auto& [field, text] : {std::pair{popup.city, "Tel Aviv"}, std::pair{popup.street, "Dizengoff"},
                                      std::pair{popup.house, "50"}}) {
        popup.closeAutocompleteView();
        typeInto(*field, text);
    }
    popup.closeAutocompleteView();
    keyboard().dismiss();
    // Nothing tapped: leaving the last field checks the address, and the bar offers to go on
    // once the answer is shown (not before: the check is still out).
    EXPECT_TRUE(popup.isCheckingAddress());
    EXPECT_NE(page->state(), RegistrationAddressScreen::AddressState::valid);
    ASSERT_TRUE(waitFor([&] { return !popup.isCheckingAddress(); }));
    EXPECT_EQ(page->state(), RegistrationAddressScreen::AddressState::valid);
    EXPECT_FALSE(page->isBusy());
}

TEST_F(BrenmoorRegistrationAddressTest, OnlyATrueSignUpLeavesTheAddressStep) {
    struct Case {
        const char* name;
        std::optional<bool> answer;  // none: the real sign-up, which the backend refuses
    };
    for (const auto& c : {Case{"false", false}, Case{"server error", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        if (c.answer) {
            useLayer(c.answer);
        } else {
            useLayer(std::nullopt);
            backend->failAnswers("/api/auth/signup", 500);
        }
        formBeforeTheAddress();
        auth().setCheckState(false);
        walkThrough->requests.clear();
        auto page = openPage<RegistrationAddressScreen>("RegistrationAddressScreen");
        ASSERT_EQ(page->state(), RegistrationAddressScreen::AddressState::valid) << "checked before";
        tapContinue(*page);
        ASSERT_TRUE(waitFor([&] { return alertTitle(*page).has_value(); }));
        EXPECT_EQ(alertTitle(*page), text(Alert::errorAlertTitle));
        EXPECT_EQ(walkThrough->count("next"), 0u);
        EXPECT_FALSE(page->isBusy()) << "Continue can be pressed again";
        EXPECT_TRUE(form().contains("address")) << "the address is kept";
        page->dismiss(false);
        settle();
        backend->answersRestored();
    }
}

TEST_F(BrenmoorRegistrationAddressTest, ARetryAfterARefusedSignUpRegistersWithThePasswordTypedBefore) {
    backend->failAnswers("/api/auth/signup", 500);
    formBeforeTheAddress();
    auth().setCheckState(false);
    auto page = openPage<RegistrationAddressScreen>("RegistrationAddressScreen");
    ASSERT_EQ(page->state(), RegistrationAddressScreen::AddressState::valid);
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return alertTitle(*page).has_value(); }));
    EXPECT_FALSE(form()["account"].contains("password")) << "the auth manager keeps no password after the request";
    page->dismiss(false);
    settle(0.5);
    backend->answersRestored();
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    const auto sent = backend->requests("/api/auth/signup");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Json::parse(sent.back().body)["account"].value("password", ""), kRegPassword) << "the retry sends the password again";
    ASSERT_TRUE(backend->state().findUser(kRegEmail)) << "the second try registered the shopper";
    std::optional<bool> signedIn;
    auth().login(kRegEmail, kRegPassword, [&](bool success, std::optional<KovaError>, std::optional<int>) { signedIn = success; });
    ASSERT_TRUE(waitFor([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn) << "with the password typed on the account step";
}

/// The host application: what the SDK told it of its users, in order.
class AddressStepHost : public KVDelegate {
public:
    void userRegistered(const KVUser& user) override { calls.push_back("registered " + user.sessionToken); }
    void userLoggedIn(const KVUser& user) override { calls.push_back("loggedIn " + user.sessionToken); }
    void userLoggedOut() override { calls.push_back("loggedOut"); }
    void flowFinished() override {}
    std::vector<std::string> calls;
};

// The backend accepted the sign-up, then its token or the new account's profile did not come:
// the shopper registered all the same and goes on to the final page, with no failure shown;
// the host hears of the new account once its token is stored, and the final page's launch
// loads it.
TEST_F(BrenmoorRegistrationAddressTest, AnAcceptedSignUpWhoseAccountDoesNotLoadGoesOnToTheFinalPage) {
    struct Case {
        const char* failing;
        const char* email;
        bool hostHearsAtOnce;  // the token came with the sign-up
    };
    const Case cases[] = {{"/api/auth/token", "dana.cohen@example.com", false},
                          {"/api/profile/full", "tamar.mizrahi@example.com", true}};
    const auto host = std::make_shared<AddressStepHost>();
    SDKConsumerSession::shared().setDelegate(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        host->calls.clear();
        walkThrough->requests.clear();
        backend->failAnswers(c.failing, 503);
        formBeforeTheAddress(c.email);
        auth().setCheckState(false);
        auto page = openPage<RegistrationAddressScreen>("RegistrationAddressScreen");
        ASSERT_EQ(page->state(), RegistrationAddressScreen::AddressState::valid);
        tapContinue(*page);
        ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; })) << "on to the final page";
        EXPECT_FALSE(alertTitle(*page)) << "no registration failure is shown";
        EXPECT_FALSE(page->isBusy());
        const auto account = backend->state().findUser(c.email);
        ASSERT_TRUE(account);
        EXPECT_TRUE(form().empty() || !form().contains("account")) << "the form is emptied";
        const auto token = [&] { return backend->state().tokenOf(*account).value_or("none"); };
        EXPECT_EQ(host->calls, c.hostHearsAtOnce ? std::vector<std::string>{"registered " + token()}
                                                 : std::vector<std::string>{});

        // The final page's Continue: the launch manager loads the registered shopper.
        backend->answersRestored();
        std::optional<bool> launched;
        CustomizationLayer::current()->launchManager()->launchAsRegistered(
            [&](bool success, std::optional<KovaError>) { launched = success; });
        ASSERT_TRUE(waitFor([&] { return launched.has_value(); }));
        EXPECT_TRUE(*launched);
        EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*account)) << "the new account's session";
        EXPECT_EQ(host->calls, std::vector<std::string>{"registered " + token()}) << "told once, with the new token";
    }
    SDKConsumerSession::shared().setDelegate(nullptr);
}

// Completing later: nothing says the application is open before it is (the walk-through waits
// for the guest session, then the launch manager opens the application).
TEST_F(BrenmoorRegistrationAddressTest, CompletingLaterSetsTheLaunchStateOnlyWhenTheWalkThroughLeaves) {
    formBeforeTheAddress();
    auto page = openPage<RegistrationAddressScreen>("RegistrationAddressScreen");
    const auto launch = CustomizationLayer::current()->launchManager();
    launch->setCurrentAppState(LaunchManagerProtocol::LaunchState::loginView);
    touch().tap(*page->topLabel);  // the keyboard goes down, the complete-later way shows
    settle(0.5);
    backend->holdAnswers("/api/auth/signin/guest");
    touch().tap(*page->skipButton);
    ASSERT_TRUE(waitFor([&] { return backend->requests("/api/auth/signin/guest").size() == 1; }));
    EXPECT_EQ(launch->currentAppState(), LaunchManagerProtocol::LaunchState::loginView) << "still in the walk-through";
    backend->releaseAnswers();
    ASSERT_TRUE(waitFor([&] { return dataSetting("UserSignupType") == "anonymous"; })) << "the guest session came";
    // No sign-up will send the password typed on the account step: it is forgotten.
    EXPECT_EQ(form().dump().find(kRegPassword), std::string::npos) << form().dump();
    EXPECT_EQ(form()["profile"].value("firstName", ""), "Noa") << "only the password goes";
    settle(1);
    // This test registers no application to open: the launch manager cannot open it, so nothing
    // may claim it is open.
    EXPECT_EQ(launch->currentAppState(), LaunchManagerProtocol::LaunchState::loginView);
}

}  // namespace
}  // namespace kartova
