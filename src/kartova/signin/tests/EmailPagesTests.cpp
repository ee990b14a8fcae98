// The e-mail entry, the e-mail error page, the password-only page, the password reset request and
// the new password as a shopper uses them against the demo backend: what each checks, sends and
// keeps, how each failure reads, and where each way out leads.
#include "SignInPageTestSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/LoginAccountPlainScreen.hpp"
#include "kartova/signin/LoginEmailErrorScreen.hpp"
#include "kartova/signin/LoginEmailScreen.hpp"
#include "kartova/signin/LoginForgotPasswordScreen.hpp"
#include "kartova/signin/LoginNewPasswordScreen.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

namespace kartova::emailpages {
namespace {

constexpr const char* kEmail = "noa.levi@example.com";
constexpr const char* kPassword = "Shalom2024";
constexpr const char* kCheckPath = "/api/auth/check";
constexpr const char* kSignInPath = "/api/auth/signin";
constexpr const char* kRecoverPath = "/api/auth/recover/password";
constexpr const char* kResetPath = "/api/auth/reset/password";

using PasswordTexts = WalkThroughScreenLocalization::EmailAddressPassword;

/// The default layer with the login variant that walks the e-mail entry and the password reset.
class EmailVariantLayer : public DefaultCustomizationLayer {
public:
    EmailVariantLayer() {
        loginViewsCustomizationLayer_ =
            LoginViewsCustomizationFactory::main().makeCustomization(LoginCustomization{.loginVariant = "variant1"});
    }
};

class EmailPagesTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        CustomizationLayer::set(std::make_shared<EmailVariantLayer>());
        account = backend->state().createUser(kEmail, kPassword);
        ASSERT_TRUE(account);
    }
    void clearForm() { CustomizationLayer::current()->authManager()->setRegistrationData(Json::object()); }
    void rememberAddress(const std::string& address) {
        CustomizationLayer::current()->authManager()->registrationData()["email"] = address;
    }
    bool continueEnabled(KovaLoginScreen& page) { return page.continueView().isEnabled(); }
    void tapContinue(KovaLoginScreen& page) { touch().tap(*page.continueView().continueButton()); }
    static Json body(const char* path, demo::TestBackend& server) {
        const auto sent = server->requests(path);
        return sent.empty() ? Json() : Json::parse(sent.back().body);
    }

    std::optional<std::int64_t> account;
};

// --- The rules -----------------------------------------------------------------------------------

TEST(NewPasswordRuleTest, AtLeastEightCharactersWithADigit) {
    struct Case {
        const char* password;
        bool valid;
    };
    const Case cases[] = {
        {"Shalom2024", true}, {"abcdefg1", true}, {"1234567", false},  {"abcdefgh", false},
        {"", false},          {"שלוםשלו1", true}, {"שלום12", false},  // characters, not bytes
        // The spaces and tabs at both ends do not count towards the length.
        {"       1", false},    {"  abcdef1  ", false}, {"\tabcdefg1 ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(CredentialRules::newPasswordIsValid(c.password), c.valid) << c.password;
    EXPECT_EQ(CredentialRules::kMinPasswordLength, 8u);
}

// --- The e-mail entry ----------------------------------------------------------------------------

TEST_F(EmailPagesTest, EMailEntryAsksTheBackendWithTheAddressTrimmedAndLowerCased) {
    struct Case {
        const char* typed;
        int segue;
    };
    for (const Case c : {Case{"  Noa.Levi@Example.COM\t", 0}, Case{"dan@example.co.il ", 1}}) {
        SCOPED_TRACE(c.typed);
        clearForm();
        walkThrough->requests.clear();
        auto page = open<LoginEmailScreen>("LoginEmailScreen");
        EXPECT_FALSE(continueEnabled(*page));
        typeInto(*page->emailTextField, c.typed);
        ASSERT_TRUE(continueEnabled(*page)) << "the address is valid once trimmed";
        tapContinue(*page);
        ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
        const std::string sent = CredentialRules::normalizedEmail(c.typed);
        EXPECT_EQ(body(kCheckPath, backend).value("username", ""), sent);
        EXPECT_EQ(form().value("email", ""), sent) << "stored as sent";
        EXPECT_EQ(integerValue(walkThrough->requests.back().with, LoginScreenDataKeys::segueNumber), c.segue);
        EXPECT_TRUE(waitFor([&] { return page->continueView().isUserInteractionEnabled(); })) << "the loading ends";
    }
    // A new entry page shows the address sent last, ready to go on.
    auto again = open<LoginEmailScreen>("LoginEmailScreen");
    EXPECT_EQ(again->emailTextField->text(), "dan@example.co.il");
    EXPECT_TRUE(continueEnabled(*again));
}

TEST_F(EmailPagesTest, EMailEntryExplainsABadAddressAndAFailedCheck) {
    clearForm();
    auto page = open<LoginEmailScreen>("LoginEmailScreen");
    // Next with no address, then with one that is no address: the error, no request.
    touch().tap(*page->emailTextField);
    ASSERT_TRUE(keyboard().pressReturn());
    EXPECT_EQ(page->emailTextField->errorLabel().text(), text(EditUserPopupLocalized::emptyErrorText));
    EXPECT_TRUE(page->emailTextField->isFirstResponder()) << "the keyboard stays";
    ASSERT_TRUE(keyboard().type("noa@example"));
    EXPECT_FALSE(continueEnabled(*page));
    ASSERT_TRUE(keyboard().pressReturn());
    EXPECT_EQ(page->emailTextField->errorLabel().text(), text(keys::text::LoginEmail::emailErrorText));
    EXPECT_TRUE(backend->requests(kCheckPath).empty());

    // The check fails: the shopper is told and may send it again.
    signintest::PrintedLines log;
    ASSERT_TRUE(keyboard().type(".com"));
    settle(0.5);
    backend->failAnswers(kCheckPath, 500);
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return toastText(*page->stackView).has_value(); }));
    EXPECT_EQ(toastText(*page->stackView), text(PasswordTexts::serverErrorText));
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_TRUE(page->continueView().isUserInteractionEnabled()) << "the loading ended";
    EXPECT_NE(log.text().find("Did fail to check the e-mail address"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("noa@example.com"), std::string::npos) << "the address is not logged";
    settle(7);  // the toast's time runs out
}

TEST_F(EmailPagesTest, SkipGoesOnAsAGuestAlsoWithoutAStoredToken) {
    Manager::getKeychain().remove("userToken");
    Manager::getKeychain().set("secret-1", "secretCode");
    auto page = open<LoginEmailScreen>("LoginEmailScreen");
    touch().tap(*page->skipButton);
    ASSERT_TRUE(waitFor([&] { return dataSetting("UserSignupType") == "anonymous"; }));
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 1u);
    EXPECT_EQ(Manager::getKeychain().get("secretCode"), "secret-1") << "the session secret is kept";
}

// --- The e-mail error page -----------------------------------------------------------------------

TEST_F(EmailPagesTest, EMailErrorPageLeadsToTheEMailSignInOrOnAsAGuest) {
    auto page = open<LoginEmailErrorScreen>("LoginEmailErrorScreen");
    EXPECT_FALSE(page->messageLabel->text().empty());
    EXPECT_NE(page->emailImage->image(), nullptr);
    touch().tap(*page->loginEmailButton);
    EXPECT_EQ(walkThrough->count("next"), 1u);
    // Complete later: a guest session, also without a stored user token, then the guests' page.
    Manager::getKeychain().remove("userToken");
    touch().tap(*page->completeLaterButton);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("forward") == 1; }));
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 1u);
    // The Continue bar has no part here.
    EXPECT_TRUE(page->continueView().isHidden());
    page->continueViewDidTouch();
    EXPECT_EQ(walkThrough->requests.size(), 2u);
}

// --- The password-only page ----------------------------------------------------------------------

TEST_F(EmailPagesTest, PasswordOnlySignsInWithTheTakenAddressAndForgetsThePassword) {
    signintest::PrintedLines log;
    rememberAddress(" Noa.Levi@Example.com ");
    auto page = open<LoginAccountPlainScreen>("LoginAccountPlainScreen");
    EXPECT_EQ(page->emailLabel->text(), " Noa.Levi@Example.com ");
    EXPECT_FALSE(continueEnabled(*page));
    typeInto(*page->passwordTextField, "   ");
    EXPECT_FALSE(continueEnabled(*page)) << "spaces are no password";
    EXPECT_EQ(page->secureInputButton->alpha(), 1) << "the show button follows any text";
    ASSERT_TRUE(keyboard().deleteBackward(3));
    EXPECT_EQ(page->secureInputButton->alpha(), 0) << "and hides with the last character";
    ASSERT_TRUE(keyboard().type(kPassword));
    // Show and hide.
    page->secureInputButton->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_FALSE(page->passwordTextField->isSecureTextEntry());
    ASSERT_TRUE(continueEnabled(*page));
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return !loginEvents().empty(); }));
    EXPECT_EQ(loginEvents(), std::vector<std::string>{"customer_system_login_success"});
    const auto sent = body(kSignInPath, backend);
    EXPECT_EQ(sent.value("username", ""), kEmail) << "trimmed and lower-cased";
    EXPECT_EQ(sent.value("password", ""), kPassword);
    EXPECT_TRUE(page->passwordTextField->isSecureTextEntry()) << "hidden again when the field was left";
    EXPECT_EQ(dataSetting("UserSignupType"), "email");
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*account));
    EXPECT_FALSE(form().contains("password"));
    EXPECT_EQ(log.text().find(kPassword), std::string::npos);
}

struct PlainFailure {
    const char* name;
    std::optional<int> status;  // none: the backend is gone
    const char* fieldError;     // none: the toast
};

class PasswordOnlyFailureTest : public EmailPagesTest, public ::testing::WithParamInterface<PlainFailure> {};

TEST_P(PasswordOnlyFailureTest, RefusalsShowUnderTheFieldAndOtherFailuresAsAToast) {
    const auto& c = GetParam();
    rememberAddress(kEmail);
    auto page = open<LoginAccountPlainScreen>("LoginAccountPlainScreen");
    typeInto(*page->passwordTextField, c.status == 404 ? "not my password" : kPassword);
    if (!c.status) {
        backend->stop();
    } else if (*c.status != 404) {
        backend->failAnswers(kSignInPath, *c.status);
    }
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return !loginEvents().empty(); }));
    EXPECT_EQ(loginEvents(), std::vector<std::string>{"customer_system_login_fail"});
    if (c.fieldError) {
        EXPECT_EQ(page->passwordTextField->errorLabel().text(), text(c.fieldError));
        EXPECT_EQ(toastText(*page->stackView), std::nullopt);
    } else {
        EXPECT_FALSE(page->passwordTextField->isShowingError()) << "a broken service is no wrong password";
        EXPECT_EQ(toastText(*page->stackView), text(PasswordTexts::serverErrorText));
    }
    EXPECT_FALSE(continueEnabled(*page));
    EXPECT_TRUE(page->continueView().isUserInteractionEnabled());
    EXPECT_FALSE(form().contains("password")) << "not kept after a failure either";
    settle(7);  // a toast's time runs out
}

INSTANTIATE_TEST_SUITE_P(Answers, PasswordOnlyFailureTest,
                         ::testing::Values(PlainFailure{"WrongPassword", 404, PasswordTexts::passwordErrorText},
                                           PlainFailure{"Refused", 491, keys::text::LoginAccountPlain::errorLoginText},
                                           PlainFailure{"ServerError", 500, nullptr},
                                           PlainFailure{"NoAnswer", std::nullopt, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmailPagesTest, PasswordOnlyForgotPasswordOpensTheReset) {
    rememberAddress(kEmail);
    auto page = open<LoginAccountPlainScreen>("LoginAccountPlainScreen");
    touch().tap(*page->forgotPasswordButton);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("forgot") == 1; }));
    EXPECT_EQ(stringValue(page->fetchDataForForgotPasswordScreen(), LoginScreenDataKeys::email), kEmail);
}

// --- The reset request ---------------------------------------------------------------------------

TEST_F(EmailPagesTest, ForgotPasswordSendsTheAddressTrimmedAndHandsItOn) {
    auto page = ui::ScreenRegistry::shared().instantiate<LoginForgotPasswordScreen>("LoginForgotPasswordScreen",
                                                                                     "LoginForgotPasswordScreen");
    page->email = " Noa.Levi@Example.com";
    page->setupUI();
    page->setDelegate(walkThrough, CustomizationLayer::current()->loginViewsCustomizationLayer());
    show(page);
    settle(0.5);
    // A handed-in valid address enables Continue and takes the keyboard.
    EXPECT_EQ(page->emailField->text(), " Noa.Levi@Example.com");
    EXPECT_TRUE(continueEnabled(*page));
    EXPECT_TRUE(page->emailField->isFirstResponder());
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    EXPECT_EQ(body(kRecoverPath, backend).value("username", ""), kEmail);
    EXPECT_TRUE(backend->state().lastResetCode(kEmail)) << "a code went out";
    const auto calls = events->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "named send_new_password_button {}"), calls.end());
    const auto handed = page->fetchDataForNextScreen();
    EXPECT_EQ(stringValue(handed, LoginScreenDataKeys::email), kEmail);
    EXPECT_EQ(boolValue(handed, LoginScreenDataKeys::signal), true);
    EXPECT_EQ(form().value("email", ""), kEmail);
    EXPECT_EQ(boolValue(page->fetchDataForPreviousScreen(), LoginScreenDataKeys::enableBackButton), true);
}

TEST_F(EmailPagesTest, ForgotPasswordExplainsABadAddressAndAFailedRequest) {
    auto page = open<LoginForgotPasswordScreen>("LoginForgotPasswordScreen");
    page->emailField->setText("   ");
    page->continueViewDidTouch();
    EXPECT_EQ(page->emailField->errorLabel().text(), text(WalkThroughScreenLocalization::EmailAddress::emailErrorText));
    EXPECT_EQ(shakes(*page->emailField), 4);
    EXPECT_FALSE(page->emailSentState());
    EXPECT_TRUE(backend->requests(kRecoverPath).empty());

    signintest::PrintedLines log;
    page->emailField->setText(kEmail);
    backend->failAnswers(kRecoverPath, 500);
    page->continueViewDidTouch();
    ASSERT_TRUE(waitFor([&] { return page->emailField->isShowingError() && !backend->requests(kRecoverPath).empty(); }));
    ASSERT_TRUE(waitFor([&] { return page->emailField->errorLabel().text() ==
                                     text(keys::text::ForgotPassword::forgotPasswordEmailErrorText); }));
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_NE(log.text().find("failed to send forgot password email"), std::string::npos);
    EXPECT_EQ(page->emailField->text(), kEmail) << "the shopper can send again";
}

// --- The new password ----------------------------------------------------------------------------

class NewPasswordTest : public EmailPagesTest {
protected:
    std::shared_ptr<LoginNewPasswordScreen> openNewPassword() {
        backend->state().setFixedSmsCode(std::string("246810"));
        EXPECT_TRUE(backend->state().issueResetCode(kEmail));
        auto page = ui::ScreenRegistry::shared().instantiate<LoginNewPasswordScreen>("LoginNewPasswordScreen",
                                                                                      "LoginNewPasswordScreen");
        page->email = kEmail;
        page->setupUI();
        page->setDelegate(walkThrough, CustomizationLayer::current()->loginViewsCustomizationLayer());
        show(page);
        settle(0.5);
        return page;
    }
};

// The password, code and address boxes are filled: what the shopper types, and the placeholder
// before it, stand clear of the box's edges.
TEST_F(NewPasswordTest, TypedTextKeepsOffTheEdgesOfTheFilledBoxes) {
    auto fresh = openNewPassword();
    auto plain = open<LoginAccountPlainScreen>("LoginAccountPlainScreen");
    auto forgot = ui::ScreenRegistry::shared().instantiate<LoginForgotPasswordScreen>("LoginForgotPasswordScreen",
                                                                                       "LoginForgotPasswordScreen");
    forgot->setupUI();
    show(forgot);
    settle(0.5);
    for (auto* field : {fresh->enterCodeTextField.get(), fresh->enterNewPasswordTextField.get(),
                        plain->passwordTextField.get(), forgot->emailField.get()}) {
        SCOPED_TRACE(field->accessibilityIdentifier());
        field->layoutIfNeeded();
        const auto text = field->textRectForBounds(field->bounds());
        EXPECT_GE(text.minX(), 12);
        EXPECT_LE(text.maxX(), field->bounds().width() - 12);
        EXPECT_GE(field->textLabel().frame().minX(), 12) << "the placeholder too";
    }
}

TEST_F(NewPasswordTest, TheCodeAndTheNewPasswordSetThePassword) {
    auto page = openNewPassword();
    EXPECT_TRUE(page->enterCodeTextField->isFirstResponder());
    typeInto(*page->enterCodeTextField, "246810");
    typeInto(*page->enterNewPasswordTextField, "short1");
    EXPECT_FALSE(continueEnabled(*page)) << "the password rule";
    ASSERT_TRUE(keyboard().pressReturn());
    EXPECT_TRUE(page->enterNewPasswordTextField->isFirstResponder()) << "the keyboard stays";
    EXPECT_EQ(page->enterNewPasswordTextField->errorLabel().text(),
              text(keys::text::LoginNewPassword::passwordRuleErrorText));
    ASSERT_TRUE(keyboard().type("234"));
    EXPECT_TRUE(continueEnabled(*page));
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    const auto sent = body(kResetPath, backend);
    EXPECT_EQ(sent.value("username", ""), kEmail);
    EXPECT_EQ(sent.value("code", ""), "246810");
    EXPECT_TRUE(backend->state().checkPassword(kEmail, "short1234")) << "the backend took the new password";
    EXPECT_FALSE(backend->state().checkPassword(kEmail, kPassword));
    EXPECT_TRUE(page->enterNewPasswordTextField->text().empty()) << "the password is not kept on the page";
    EXPECT_FALSE(form().contains("password"));
}

TEST_F(NewPasswordTest, AWrongCodeShowsUnderItsFieldAndABrokenServiceAsAToast) {
    auto page = openNewPassword();
    typeInto(*page->enterCodeTextField, "111111");
    typeInto(*page->enterNewPasswordTextField, "Nova20255");
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return page->enterCodeTextField->isShowingError(); }));
    EXPECT_EQ(page->enterCodeTextField->errorLabel().text(), text(keys::text::LoginNewPassword::codeErrorText));
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_TRUE(backend->state().checkPassword(kEmail, kPassword)) << "the password stays";

    backend->failAnswers(kResetPath, 500);
    page->enterCodeTextField->hideError();
    page->continueViewDidTouch();
    ASSERT_TRUE(waitFor([&] { return toastText(*page->stackView).has_value(); }));
    EXPECT_EQ(toastText(*page->stackView), text(PasswordTexts::serverErrorText));
    EXPECT_FALSE(page->enterCodeTextField->isShowingError()) << "a broken service is no wrong code";
    EXPECT_TRUE(page->continueView().isUserInteractionEnabled());
    settle(7);  // the toast's time runs out
}

TEST_F(NewPasswordTest, ResendAsksForANewCodeForTheSameAddress) {
    auto page = openNewPassword();
    backend->state().setFixedSmsCode(std::nullopt);
    touch().tap(*page->resendCodeButton);
    ASSERT_TRUE(waitFor([&] { return toastText(*page->stackView).has_value(); }));
    EXPECT_EQ(toastText(*page->stackView), text(keys::text::LoginNewPassword::codeSentText));
    EXPECT_EQ(body(kRecoverPath, backend).value("username", ""), kEmail);
    EXPECT_NE(backend->state().lastResetCode(kEmail), "246810") << "a new code replaced the first";
    settle(7);  // the toast's time runs out
}

}  // namespace
}  // namespace kartova::emailpages
