// The Brenmoor sign-in walk-through as a shopper goes through it against the demo backend:
// phone number, SMS code, terms, sign-in options, the e-mail and password page or the
// registration steps, and the signed-in user it leaves behind.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "demobackend/TestBackend.hpp"
#include "foundation/Device.hpp"
#include "kartova/signin/tests/BrenmoorPhone.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/signin/LoginAccountPlainScreen.hpp"
#include "kartova/signin/LoginAccountScreen.hpp"
#include "kartova/signin/LoginEmailErrorScreen.hpp"
#include "kartova/signin/LoginEmailScreen.hpp"
#include "kartova/signin/LoginForgotPasswordScreen.hpp"
#include "kartova/signin/LoginNewPasswordScreen.hpp"
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/RegistrationAccountScreen.hpp"
#include "kartova/signin/RegistrationAddressScreen.hpp"
#include "kartova/signin/RegistrationFinalScreen.hpp"
#include "kartova/signin/RegistrationPersonalDataScreen.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/signin/SignInScreens.hpp"
// The onboarding the terms lead to.
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "ui/controls/PageControl.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/signin/RegistrationCombinedScreen.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/signin/tests/SignInScreenTest.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using State = LaunchManagerProtocol::LaunchState;
constexpr const char* kCode = "4321";

class BrenmoorSignInRoadTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        test::useBrenmoorPhone(backend->apiURL());
        backend->state().setFixedSmsCode(std::string(kCode));
        if (const auto variant = loginVariant()) {
            LoginCustomization settings = ExtractedLogic::loginCustomization();
            settings.loginVariant = *variant;
            ExtractedLogic::setLoginCustomization(settings);
        }
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        auto& registry = ui::ScreenRegistry::shared();
        registerSignInScreens(registry);
        registerSignInPageScreens(registry);
        DefaultAddressPopup::registerNibs(registry);  // the address step embeds the popup
        // The application the walk-through ends in: the real shelf under the home page.
        registerMainNavigation(registry);
        registerHomePageScreens(registry);
        catalog_generator::CatalogSpec spec;
        spec.products = 40;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        setAppDelegate(std::make_shared<test::WindowShell>(windowPtr()));
        layer->dataBaseManager()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
        // The platform asks for the phone number first.
        Manager::defaultsSave(Json(1), Platform::Data::K_SKIP_BUTTON_STATE, DataStorageIdentificators::platform);
        layer->launchManager()->setCurrentAppState(State::loginView);
        login = show(std::make_shared<LoginViewController>());
        settle();
    }

    void TearDown() override {
        setAppDelegate(nullptr);
        test::BrenmoorScreenTest::TearDown();
    }

    /// The login variant the application's configuration names; none keeps the retailer's.
    virtual std::optional<std::string> loginVariant() const { return std::nullopt; }

    /// The shelf at the root of the application's stack once the launch manager has opened it.
    ShelfViewController* shelfOnScreen() {
        auto* stack = dynamic_cast<ui::NavigationController*>(ui::rootViewController(window()));
        if (!stack || stack->viewControllers().empty()) return nullptr;
        return dynamic_cast<ShelfViewController*>(stack->viewControllers().front().get());
    }

    /// Pumps the main queue and the clock (the pages' short delays) until `predicate`.
    bool waitFor(const std::function<bool()>& predicate) {
        return runUntil([&] {
            advance(0.05);
            return predicate();
        }, 10);
    }

    template <class Page>
    std::shared_ptr<Page> waitForPage() {
        std::shared_ptr<Page> page;
        EXPECT_TRUE(waitFor([&] {
            page = std::dynamic_pointer_cast<Page>(login->currentPage());
            return page != nullptr;
        })) << "showing " << (login->currentPage() ? login->currentPage()->typeName() : "no page");
        settle();
        return page;
    }

    /// The phone number and the SMS code, as the shopper types them; false when a page does not come.
    bool typePhoneAndCode() {
        auto phone = waitForPage<LoginPhoneScreen>();
        if (!phone) return false;
        touch().tap(*phone->numberField);
        EXPECT_TRUE(keyboard.type("0521234567"));
        settle(0.5);
        touch().tap(*phone->continueView().continueButton());
        if (!waitForPage<LoginSMSScreen>()) return false;
        EXPECT_TRUE(keyboard.type(kCode));
        return true;
    }

    /// The signed-in shopper once the launch manager stands in the application with a profile
    /// (of the account `externalId` when one is given); none when that does not come.
    std::optional<KartovaUser> signedInUser(const std::optional<std::string>& externalId = std::nullopt) {
        std::optional<KartovaUser> user;
        const bool in = waitFor([&] {
            user = Manager::DBGetCurrentUser(false);
            return layer->launchManager()->currentAppState() == State::inapp && user && user->profile() &&
                   (!externalId || user->profile()->externalId() == *externalId);
        });
        EXPECT_TRUE(in) << "launch state " << static_cast<int>(layer->launchManager()->currentAppState());
        if (!in) return std::nullopt;
        return user;
    }

    /// The walk-through is gone: the application stands on the real shelf, under the home page
    /// where the platform opens on it.
    void expectTheShelfOnScreen() {
        ASSERT_TRUE(waitFor([&] { return shelfOnScreen() != nullptr; }));
        settle();
        auto* stack = dynamic_cast<ui::NavigationController*>(ui::rootViewController(window()));
        ASSERT_TRUE(stack);
        if (ExtractedLogic::isHomepageFirst()) {
            EXPECT_TRUE(dynamic_cast<HomePageController*>(stack->topViewController())) << "the home page over the shelf";
            stack->popToRootViewController(false);
            settle();
        }
        ASSERT_EQ(stack->topViewController(), shelfOnScreen());
        EXPECT_TRUE(KartovaService::main().pushDelegate()) << "the shelf on screen takes the SDK's links";
    }

    /// Phone number, SMS code and terms, as the shopper types and taps them; ends on the options.
    std::shared_ptr<LoginOptionsScreen> verifyPhoneAndAcceptTerms() {
        if (!typePhoneAndCode()) return nullptr;
        auto terms = waitForPage<LoginLicenceScreen>();
        if (!terms) return nullptr;
        touch().tap(*terms->continueView().continueButton());
        return waitForPage<LoginOptionsScreen>();
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<LoginViewController> login;
    ui::KeyboardDriver keyboard;
};

TEST_F(BrenmoorSignInRoadTest, TheShopperSignsInByEMailFromTheOptionsAndLandsSignedInInTheApplication) {
    const auto account = backend->state().createUser("noa.levi@example.com", "Shalom2024");
    ASSERT_TRUE(account);
    auto options = verifyPhoneAndAcceptTerms();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(backend->state().findByPhone("+972521234567"));
    EXPECT_TRUE(Manager::defaultsGetBool("licenceAprove", DataStorageIdentificators::data, false));

    // The e-mail way leads to the e-mail and password page, with the way back offered.
    touch().tap(*options->loginEmailButton);
    auto page = waitForPage<LoginAccountScreen>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->backButtonEnabled());
    touch().tap(*page->emailField);
    EXPECT_TRUE(keyboard.type(" Noa.Levi@example.com"));
    settle(0.5);  // the content rises with the keyboard
    touch().tap(*page->passwordField);
    EXPECT_TRUE(keyboard.type("Shalom2024"));
    settle(0.5);
    ASSERT_TRUE(page->continueView().isEnabled());
    touch().tap(*page->continueView().continueButton());

    const auto user = signedInUser();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->anonymous());
    EXPECT_EQ(user->profile()->externalId(), std::to_string(*account)) << "the e-mail's account";
    EXPECT_EQ(Manager::defaultsGetAny("UserSignupType", DataStorageIdentificators::data).value_or(Json()), "email");
    EXPECT_TRUE(Manager::getKeychain().get("userToken").has_value()) << "the session outlives the walk-through";
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 0u) << "no guest session replaces the shopper";
    ASSERT_NO_FATAL_FAILURE(expectTheShelfOnScreen());
    EXPECT_TRUE(shelfOnScreen()->isViewLoaded());
}

TEST_F(BrenmoorSignInRoadTest, TheVerifiedShopperRegistersByEMailAndLandsSignedInInTheApplication) {
    auto options = verifyPhoneAndAcceptTerms();
    ASSERT_NE(options, nullptr);
    const auto phoneAccount = backend->state().findByPhone("+972521234567");
    ASSERT_TRUE(phoneAccount);

    // The e-mail page's way to registration: names, account, address, the final page.
    touch().tap(*options->loginEmailButton);
    auto page = waitForPage<LoginAccountScreen>();
    ASSERT_NE(page, nullptr);
    touch().tap(*page->registrationButton);
    auto names = waitForPage<RegistrationPersonalDataScreen>();
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(names->firstNameField->isFirstResponder());
    EXPECT_TRUE(keyboard.type("Noa"));
    touch().tap(*names->familyNameField);
    EXPECT_TRUE(keyboard.type("Ben-David "));
    settle(0.5);
    touch().tap(*names->continueView().continueButton());

    auto account = waitForPage<RegistrationAccountScreen>();
    ASSERT_NE(account, nullptr);
    EXPECT_NE(account->topLabel->text().find("Noa"), std::string::npos) << "welcomed by name";
    touch().tap(*account->emailField);
    EXPECT_TRUE(keyboard.type(" Noa.BenDavid@Example.com"));
    touch().tap(*account->passwordField);
    EXPECT_TRUE(keyboard.type("Shalom2024"));
    settle(0.5);
    ASSERT_TRUE(account->continueView().isEnabled());
    touch().tap(*account->continueView().continueButton());

    auto address = waitForPage<RegistrationAddressScreen>();
    ASSERT_NE(address, nullptr);
    ASSERT_TRUE(address->addressView) << "the address popup is embedded";
    for (const auto& [field, typed] : {std::pair{address->addressView->city, "Tel Aviv"},
                                       std::pair{address->addressView->street, "Dizengoff"},
                                       std::pair{address->addressView->house, "50"}}) {
        address->addressView->closeAutocompleteView();
        touch().tap(*field);
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_TRUE(keyboard.type(typed));
        settle(0.5);
    }
    address->addressView->closeAutocompleteView();
    touch().tap(*address->topLabel);  // a touch beside the fields puts the keyboard away
    // Leaving the last field checks the address with the backend; Continue checks it when that
    // has not happened yet, and goes on once it passed.
    ASSERT_TRUE(waitFor([&] {
        return address->state() != RegistrationAddressScreen::AddressState::notAllowChecking && !address->isBusy();
    })) << "state " << static_cast<int>(address->state());
    if (address->state() == RegistrationAddressScreen::AddressState::allowChecking) {
        touch().tap(*address->continueView().continueButton());
    }
    ASSERT_TRUE(waitFor([&] { return address->state() == RegistrationAddressScreen::AddressState::valid && !address->isBusy(); }));
    settle(0.5);
    touch().tap(*address->continueView().continueButton());

    auto final = waitForPage<RegistrationFinalScreen>();
    ASSERT_NE(final, nullptr) << "signed up " << backend->requests("/api/auth/signup").size() << " times, state "
                              << static_cast<int>(address->state()) << ", alert "
                              << (address->presentedViewController() ? "shown" : "none");
    EXPECT_FALSE(final->unsupportedAddress) << "Tel Aviv gets deliveries";
    const auto registered = backend->state().findUser("noa.bendavid@example.com");
    ASSERT_TRUE(registered) << "the account has the address trimmed and lower-cased";
    EXPECT_EQ(*registered, *phoneAccount) << "the verified phone's account is the one registered";
    EXPECT_TRUE(backend->state().checkPassword("noa.bendavid@example.com", "Shalom2024")) << "a second sign-in works";
    EXPECT_EQ(backend->state().user(*registered)->profile.value("lastName", ""), "Ben-David");
    settle(1);
    touch().tap(*final->continueView().continueButton());

    const auto user = signedInUser(std::to_string(*registered));
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->anonymous());
    EXPECT_TRUE(Manager::getKeychain().get("userToken").has_value()) << "the session outlives the walk-through";
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 0u) << "no guest session replaces the shopper";
    ASSERT_NO_FATAL_FAILURE(expectTheShelfOnScreen());
}

// A social profile without an e-mail address leads to the e-mail error page, whose e-mail way
// opens the e-mail and password page; a forgotten password is reset from there.
TEST_F(BrenmoorSignInRoadTest, ASocialProfileWithoutAnAddressOffersTheEMailWayAndItsPasswordReset) {
    const auto existing = backend->state().createUser("noa.levi@example.com", "Shalom2024");
    ASSERT_TRUE(existing);
    auto options = verifyPhoneAndAcceptTerms();
    ASSERT_NE(options, nullptr);
    // The social provider's answer: a profile without an address.
    options->socialSignIn = [](std::shared_ptr<ui::ViewController>) {
        return rx::SignalProducer<bool, KovaError>([](const rx::Observer<bool, KovaError>& out, const rx::Lifetime&) {
            out.sendFailed(KovaError("Facebook", "The profile has no e-mail address", 400));
        });
    };
    touch().tap(*options->loginFacebookButton);
    auto error = waitForPage<LoginEmailErrorScreen>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->backButtonEnabled());
    touch().tap(*error->loginEmailButton);
    auto account = waitForPage<LoginAccountScreen>();
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->backButtonEnabled());

    touch().tap(*account->emailField);
    EXPECT_TRUE(keyboard.type(" Noa.Levi@Example.com"));
    settle(0.5);
    touch().tap(*account->forgotPasswordButton);
    auto forgot = waitForPage<LoginForgotPasswordScreen>();
    ASSERT_NE(forgot, nullptr);
    EXPECT_EQ(forgot->emailField->text(), " Noa.Levi@Example.com") << "the address the shopper typed";
    ASSERT_TRUE(waitFor([&] { return forgot->continueView().isEnabled(); }));
    touch().tap(*forgot->continueView().continueButton());
    // Back on the e-mail and password page, which says the reset went out.
    std::shared_ptr<LoginAccountScreen> after;
    ASSERT_TRUE(waitFor([&] {
        after = std::dynamic_pointer_cast<LoginAccountScreen>(login->currentPage());
        return after && after != account;
    }));
    settle();
    EXPECT_EQ(backend->requests("/api/auth/recover/password").size(), 1u);
    EXPECT_TRUE(backend->state().lastResetCode("noa.levi@example.com"));
    EXPECT_EQ(after->emailField->text(), "noa.levi@example.com");
    EXPECT_FALSE(after->passwordSuccessfullySentLabel->isHidden());

    // The e-mail's temporary password signs the shopper in: the road ends in the application.
    const auto temporary = backend->state().lastTemporaryPassword("noa.levi@example.com");
    ASSERT_TRUE(temporary) << "the reset e-mail carries a new password";
    touch().tap(*after->passwordField);
    EXPECT_TRUE(keyboard.type(*temporary));
    settle(0.5);
    touch().tap(*after->continueView().continueButton());
    const auto user = signedInUser();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->anonymous());
    EXPECT_EQ(user->profile()->externalId(), std::to_string(*existing)) << "the e-mail's account";
    EXPECT_FALSE(backend->state().lastTemporaryPassword("noa.levi@example.com")) << "used";
}

// The application configured for the e-mail entry after the SMS code.
class BrenmoorEmailEntryRoadTest : public BrenmoorSignInRoadTest {
protected:
    std::optional<std::string> loginVariant() const override { return "variant1"; }

    /// The options' e-mail way, then the phone number and SMS code as the shopper types them;
    /// ends on the e-mail entry.
    std::shared_ptr<LoginEmailScreen> verifyPhone() {
        auto options = waitForPage<LoginOptionsScreen>();
        if (!options) return nullptr;
        touch().tap(*options->loginEmailButton);
        if (!typePhoneAndCode()) return nullptr;
        return waitForPage<LoginEmailScreen>();
    }
    /// From the app's start to a complete combined registration page for `email`, as a new
    /// shopper types it; Continue is left to the test.
    std::shared_ptr<RegistrationCombinedScreen> fillCombinedPage(std::string_view email) {
        auto entry = verifyPhone();
        if (!entry) return nullptr;
        EXPECT_TRUE(waitFor([&] { return entry->emailTextField->isFirstResponder(); }));
        EXPECT_TRUE(keyboard.type(email));
        settle(0.5);
        touch().tap(*entry->continueView().continueButton());
        auto combined = waitForPage<RegistrationCombinedScreen>();
        if (!combined) return nullptr;
        EXPECT_TRUE(waitFor([&] { return combined->firstNameField->isFirstResponder(); }));
        EXPECT_TRUE(keyboard.type("Dana"));
        touch().tap(*combined->familyNameField);
        EXPECT_TRUE(keyboard.type("Cohen"));
        touch().tap(*combined->passwordField);
        EXPECT_TRUE(keyboard.type("Shalom2024*"));
        settle(0.5);
        EXPECT_TRUE(combined->continueView().isEnabled());
        return combined;
    }
    void typePassword(LoginAccountPlainScreen& page, std::string_view password) {
        ASSERT_TRUE(waitFor([&] { return page.passwordTextField->isFirstResponder(); }));
        EXPECT_TRUE(keyboard.type(password));
        settle(0.5);
    }
};

TEST_F(BrenmoorEmailEntryRoadTest, AShopperWhoForgotThePasswordSetsANewOneByTheEMailedCodeAndSignsIn) {
    const auto account = backend->state().createUser("noa.levi@example.com", "Shalom2024");
    ASSERT_TRUE(account);
    auto entry = verifyPhone();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(waitFor([&] { return entry->emailTextField->isFirstResponder(); }));
    EXPECT_TRUE(keyboard.type("Noa.Levi@Example.com "));
    settle(0.5);
    touch().tap(*entry->continueView().continueButton());

    // The account exists: the password page shows the address the entry took.
    auto plain = waitForPage<LoginAccountPlainScreen>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->emailLabel->text(), "noa.levi@example.com");
    // A wrong password first, then the reset.
    typePassword(*plain, "Shalom2023");
    touch().tap(*plain->continueView().continueButton());
    ASSERT_TRUE(waitFor([&] { return plain->passwordTextField->isShowingError(); }));
    touch().tap(*plain->forgotPasswordButton);
    auto forgot = waitForPage<LoginForgotPasswordScreen>();
    ASSERT_NE(forgot, nullptr);
    EXPECT_EQ(forgot->emailField->text(), "noa.levi@example.com");
    ASSERT_TRUE(waitFor([&] { return forgot->continueView().isEnabled(); }));
    touch().tap(*forgot->continueView().continueButton());

    auto fresh = waitForPage<LoginNewPasswordScreen>();
    ASSERT_NE(fresh, nullptr);
    const auto code = backend->state().lastResetCode("noa.levi@example.com");
    ASSERT_TRUE(code) << "the reset code went out";
    ASSERT_TRUE(waitFor([&] { return fresh->enterCodeTextField->isFirstResponder(); }));
    EXPECT_TRUE(keyboard.type(*code));
    touch().tap(*fresh->enterNewPasswordTextField);
    EXPECT_TRUE(keyboard.type("Nova2025"));
    settle(0.5);
    ASSERT_TRUE(fresh->continueView().isEnabled());
    touch().tap(*fresh->continueView().continueButton());

    // Signed in with the new password on the password page that follows.
    std::shared_ptr<LoginAccountPlainScreen> again;
    ASSERT_TRUE(waitFor([&] {
        again = std::dynamic_pointer_cast<LoginAccountPlainScreen>(login->currentPage());
        return again && again != plain;
    }));
    settle();
    EXPECT_EQ(again->emailLabel->text(), "noa.levi@example.com");
    typePassword(*again, "Nova2025");
    touch().tap(*again->continueView().continueButton());
    const auto user = signedInUser();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->anonymous());
    EXPECT_EQ(user->profile()->externalId(), std::to_string(*account)) << "the e-mail's account";
    EXPECT_EQ(Manager::defaultsGetAny("UserSignupType", DataStorageIdentificators::data).value_or(Json()), "email");
    EXPECT_FALSE(layer->authManager()->registrationData().contains("password"));
    ASSERT_TRUE(waitFor([&] { return shelfOnScreen() != nullptr; })) << "the application stands on the shelf";
}

TEST_F(BrenmoorEmailEntryRoadTest, ANewShopperRegistersOnTheCombinedPageAndLandsSignedInInTheApplication) {
    auto entry = verifyPhone();
    ASSERT_NE(entry, nullptr);
    const auto phoneAccount = backend->state().findByPhone("+972521234567");
    ASSERT_TRUE(phoneAccount);
    ASSERT_TRUE(waitFor([&] { return entry->emailTextField->isFirstResponder(); }));
    EXPECT_TRUE(keyboard.type(" Dana.Cohen@Example.com"));
    settle(0.5);
    touch().tap(*entry->continueView().continueButton());

    // No account has the address: the combined page asks for names, password and the number.
    auto combined = waitForPage<RegistrationCombinedScreen>();
    ASSERT_NE(combined, nullptr);
    EXPECT_TRUE(combined->backButtonEnabled());
    ASSERT_TRUE(waitFor([&] { return combined->firstNameField->isFirstResponder(); }));
    EXPECT_TRUE(keyboard.type("Dana"));
    touch().tap(*combined->familyNameField);
    EXPECT_TRUE(keyboard.type("Cohen"));
    touch().tap(*combined->passwordField);
    EXPECT_TRUE(keyboard.type("Shalom2024"));
    settle(0.5);
    EXPECT_FALSE(combined->continueView().isEnabled()) << "this page's password also needs one of !@#$&*";
    EXPECT_TRUE(keyboard.type("*"));
    settle(0.5);
    touch().tap(*combined->membershipButton);
    settle(0.5);
    touch().tap(*combined->passportIDField);
    EXPECT_TRUE(keyboard.type("000000018"));
    settle(0.5);
    ASSERT_TRUE(combined->continueView().isEnabled());
    touch().tap(*combined->continueView().continueButton());

    const auto registered = [&] { return backend->state().findUser("dana.cohen@example.com"); };
    ASSERT_TRUE(waitFor([&] { return registered().has_value(); })) << "signed up "
                                                                   << backend->requests("/api/auth/signup").size() << " times";
    EXPECT_EQ(*registered(), *phoneAccount) << "the verified phone's account is the one registered";
    EXPECT_TRUE(backend->state().checkPassword("dana.cohen@example.com", "Shalom2024*"));
    const auto profile = backend->state().user(*registered())->profile;
    EXPECT_EQ(profile.value("firstName", ""), "Dana");
    EXPECT_EQ(profile.value("membership", ""), "000000018") << "the identity number is sent";
    const auto user = signedInUser(std::to_string(*registered()));
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->anonymous());
    EXPECT_FALSE(layer->authManager()->registrationData().contains("account")) << "no password kept";
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 0u) << "no guest session replaces the shopper";
    ASSERT_TRUE(waitFor([&] { return shelfOnScreen() != nullptr; })) << "the application stands on the shelf";
}

// The backend made the account but its token did not come: the shopper is not told the
// registration failed (a second try would find the address taken) but signs in with the new
// account on the password page, and lands in the application as that account.
TEST_F(BrenmoorEmailEntryRoadTest, ANewAccountWhoseTokenDoesNotComeSignsInOnThePasswordPage) {
    auto combined = fillCombinedPage("dana.cohen@example.com");
    ASSERT_NE(combined, nullptr);
    backend->failAnswers("/api/auth/token", 503);
    touch().tap(*combined->continueView().continueButton());

    auto plain = waitForPage<LoginAccountPlainScreen>();
    ASSERT_NE(plain, nullptr) << "on to the password page";
    const auto registered = backend->state().findUser("dana.cohen@example.com");
    ASSERT_TRUE(registered) << "the account exists";
    EXPECT_EQ(combined->presentedViewController(), nullptr) << "no registration failure shown";
    EXPECT_EQ(plain->emailLabel->text(), "dana.cohen@example.com");
    EXPECT_EQ(backend->requests("/api/auth/signup").size(), 1u);
    backend->answersRestored();
    typePassword(*plain, "Shalom2024*");
    touch().tap(*plain->continueView().continueButton());
    const auto user = signedInUser(std::to_string(*registered));
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->anonymous());
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*registered));
    EXPECT_FALSE(layer->authManager()->registeredAccountWithoutToken());
    ASSERT_TRUE(waitFor([&] { return shelfOnScreen() != nullptr; })) << "the application stands on the shelf";
}

// The token came but the new account's profile did not: the registration goes on into the
// application, whose launch loads the account again.
TEST_F(BrenmoorEmailEntryRoadTest, ANewAccountWhoseProfileDoesNotLoadStillLandsInTheApplication) {
    auto combined = fillCombinedPage("dana.cohen@example.com");
    ASSERT_NE(combined, nullptr);
    backend->failAnswers("/api/profile/full", 503);
    touch().tap(*combined->continueView().continueButton());
    const auto registered = [&] { return backend->state().findUser("dana.cohen@example.com"); };
    ASSERT_TRUE(waitFor([&] {
        return registered().has_value() && layer->launchManager()->currentAppState() == State::inapp;
    })) << "the application opens for the new account";
    EXPECT_EQ(combined->presentedViewController(), nullptr) << "no registration failure shown";
    EXPECT_EQ(backend->requests("/api/auth/signup").size(), 1u);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*registered()));
    // The next load, once the backend answers again, brings the account's profile.
    backend->answersRestored();
    std::optional<bool> reloaded;
    layer->authManager()->loadRegisteredUserData([&](bool success, std::optional<KovaError>) { reloaded = success; });
    ASSERT_TRUE(waitFor([&] { return reloaded.has_value(); }));
    EXPECT_TRUE(*reloaded);
    const auto user = signedInUser(std::to_string(*registered()));
    ASSERT_TRUE(user);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*registered()));
}

TEST_F(BrenmoorEmailEntryRoadTest, SkipOnTheEMailEntryGoesOnAsAGuestIntoTheApplication) {
    auto entry = verifyPhone();
    ASSERT_NE(entry, nullptr);
    touch().tap(*entry->skipButton);
    ASSERT_TRUE(waitFor([&] {
        return Manager::defaultsGetAny("UserSignupType", DataStorageIdentificators::data).value_or(Json()) == "anonymous";
    }));
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 1u);
    ASSERT_TRUE(waitFor([&] { return shelfOnScreen() != nullptr; })) << "the application opened";
}

// Only a token fetched after a verified phone number spares the shopper the guest's way in.
TEST_F(BrenmoorSignInRoadTest, OnlyATokenWithAVerifiedPhoneCountsAsASignedInShopper) {
    auto phone = waitForPage<LoginPhoneScreen>();
    ASSERT_NE(phone, nullptr);
    EXPECT_FALSE(LoginViewController::holdsVerifiedPhoneToken());
    // A guest token alone is not a verified shopper.
    Manager::getKeychain().set("guest-token", "userToken");
    EXPECT_FALSE(LoginViewController::holdsVerifiedPhoneToken());
    Manager::defaultsSave(true, "isMobileVerified", DataStorageIdentificators::staticData);
    EXPECT_TRUE(LoginViewController::holdsVerifiedPhoneToken());
    Manager::getKeychain().remove("userToken");
    EXPECT_FALSE(LoginViewController::holdsVerifiedPhoneToken()) << "a flag left from an earlier session is not enough";
}

// With onboarding on, accepting the terms brings the variant's onboarding over the walk-through:
// "Next" with skip beside it, "Let's shop" alone on the last page, skip back when she pages back;
// skip closes it onto the walk-through.
TEST_F(BrenmoorSignInRoadTest, TheTermsLeadToTheOnboardingWhoseButtonsFollowThePage) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Onboarding_Support, DataStorageIdentificators::platform);
    registerLaunchScreens(ui::ScreenRegistry::shared());
    auto phone = waitForPage<LoginPhoneScreen>();
    ASSERT_NE(phone, nullptr);
    touch().tap(*phone->numberField);
    ASSERT_TRUE(keyboard.type("0521234567"));
    settle(0.5);
    touch().tap(*phone->continueView().continueButton());
    ASSERT_TRUE(waitForPage<LoginSMSScreen>());
    ASSERT_TRUE(keyboard.type(kCode));
    auto terms = waitForPage<LoginLicenceScreen>();
    ASSERT_TRUE(terms);
    touch().tap(*terms->continueView().continueButton());
    auto* root = ui::rootViewController(window());
    OnboardingViewController* onboarding = nullptr;
    ASSERT_TRUE(waitFor([&] {
        onboarding = dynamic_cast<OnboardingViewController*>(root ? root->presentedViewController() : nullptr);
        return onboarding != nullptr;
    })) << "the onboarding is presented";
    settle();
    const auto title = [&] { return onboarding->nextButton->titleForState(ui::controlStateNormal).value_or(""); };
    const auto squeezed = ui::AffineTransform::scale(0.01, 1);
    EXPECT_EQ(title(), "Next");
    EXPECT_DOUBLE_EQ(onboarding->skipButton->alpha(), 1);

    const auto last = static_cast<long>(onboarding->onboardingVCs().size()) - 1;
    ASSERT_GT(last, 0);
    for (long page = 0; page < last; ++page) {
        touch().tap(*onboarding->nextButton);
        settle();
    }
    ASSERT_EQ(onboarding->currentIndex(), last);
    EXPECT_EQ(title(), "Let's shop");
    EXPECT_DOUBLE_EQ(onboarding->skipButton->alpha(), 0);
    EXPECT_EQ(onboarding->skipButton->transform(), squeezed);

    // Back one page by the dots' left half.
    auto& dots = *onboarding->pageControl;
    touch().tap(dots.convertPointTo({dots.bounds().width() * 0.3, dots.bounds().height() / 2}, nullptr));
    settle();
    ASSERT_EQ(onboarding->currentIndex(), last - 1);
    EXPECT_EQ(title(), "Next");
    EXPECT_DOUBLE_EQ(onboarding->skipButton->alpha(), 1);
    EXPECT_EQ(onboarding->skipButton->transform(), ui::AffineTransform{});
    png("brenmoor-onboarding-after-the-terms");

    touch().tap(*onboarding->skipButton);
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() == nullptr; })) << "skip closes the onboarding";
    EXPECT_TRUE(waitForPage<LoginOptionsScreen>()) << "the walk-through goes on";
}

}  // namespace
}  // namespace kartova
