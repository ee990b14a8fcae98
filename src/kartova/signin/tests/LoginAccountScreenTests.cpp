// The e-mail and password sign-in page as a shopper uses it against the demo backend: what the
// checks accept, what is sent and kept, how a refused password, a broken service and no answer
// at all read, and where its other buttons lead.
#include "SignInPageTestSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/LoginAccountScreen.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"

namespace kartova {
namespace {

constexpr const char* kSignInPath = "/api/auth/signin";
constexpr const char* kEmail = "noa.levi@example.com";
constexpr const char* kPassword = " Shalom 2024";  // spaces are part of a password

using PasswordTexts = WalkThroughScreenLocalization::EmailAddressPassword;
using EmailTexts = WalkThroughScreenLocalization::EmailAddress;

// --- The rules -----------------------------------------------------------------------------------

struct EmailCase {
    const char* typed;
    bool valid;
    const char* normalized;
};

TEST(CredentialRulesTest, EmailAddressesAreCheckedAndNormalizedTrimmedAndLowerCased) {
    const EmailCase cases[] = {
        {"noa.levi@example.com", true, "noa.levi@example.com"},
        {"  Noa.Levi@Example.COM\t", true, "noa.levi@example.com"},
        {"dan_o'neil@example.com", false, "dan_o'neil@example.com"},
        {"a+b%c-d@mail.example.co.il", true, "a+b%c-d@mail.example.co.il"},
        {"noa@example.store", false, "noa@example.store"},  // 5 letters after the last dot
        {"noa@example.c", false, "noa@example.c"},
        {"noa@examplecom", false, "noa@examplecom"},
        {"noa", false, "noa"},
        {"", false, ""},
        {"noa@example.comé", false, "noa@example.comé"},
        {"noa@example.come\xCC\x81", false, "noa@example.come\xCC\x81"},  // combining accent
        {"no a@example.com", false, "no a@example.com"},
        {"noa@example.com\n", false, "noa@example.com\n"},  // line breaks are not trimmed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CredentialRules::emailIsValid(c.typed), c.valid) << '"' << c.typed << '"';
        EXPECT_EQ(CredentialRules::normalizedEmail(c.typed), c.normalized) << '"' << c.typed << '"';
    }
    // 100,000 pasted characters are checked, not a stack overflow.
    const std::string pasted(100000, 'a');
    EXPECT_TRUE(CredentialRules::emailIsValid(pasted + "@example.com"));
    EXPECT_TRUE(CredentialRules::emailIsValid("noa@" + pasted + ".com"));
    EXPECT_FALSE(CredentialRules::emailIsValid(pasted + "@example.com!"));
    EXPECT_FALSE(CredentialRules::emailIsValid(pasted));
    EXPECT_TRUE(CredentialRules::isBlank(" \t "));
    EXPECT_FALSE(CredentialRules::isBlank(" x "));
}

// --- The page ------------------------------------------------------------------------------------

/// The default layer with the login variant the Brenmoor options page leads from.
class AccountVariantLayer : public DefaultCustomizationLayer {
public:
    AccountVariantLayer() {
        loginViewsCustomizationLayer_ =
            LoginViewsCustomizationFactory::main().makeCustomization(LoginCustomization{.loginVariant = "variant2"});
    }
};

class LoginAccountScreenTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        CustomizationLayer::set(std::make_shared<AccountVariantLayer>());
        account = backend->state().createUser(kEmail, kPassword);
        ASSERT_TRUE(account);
    }

    std::shared_ptr<LoginAccountScreen> openPage(const std::string& email = "", bool passwordSent = false) {
        auto made = ui::ScreenRegistry::shared().instantiate<LoginAccountScreen>("LoginAccountScreen",
                                                                                 "LoginAccountScreen");
        made->email = email;
        made->state = passwordSent;
        made->setupUI();
        made->setDelegate(walkThrough, CustomizationLayer::current()->loginViewsCustomizationLayer());
        show(made);
        settle();
        page = made;
        return made;
    }
    void fillIn(std::string_view email, std::string_view password) {
        typeInto(*page->emailField, email);
        typeInto(*page->passwordField, password);
    }
    bool continueEnabled() { return page->continueView().isEnabled(); }
    void tapContinue() { touch().tap(*page->continueView().continueButton()); }
    std::optional<std::string> toastText() const { return SignInPageTest::toastText(*page->stackView); }

    std::shared_ptr<LoginAccountScreen> page;
    std::optional<std::int64_t> account;
};

TEST_F(LoginAccountScreenTest, SignsInWithTheAddressTrimmedAndLowerCasedAndForgetsThePassword) {
    signintest::PrintedLines log;
    openPage();
    fillIn("  Noa.Levi@Example.com ", kPassword);
    ASSERT_TRUE(continueEnabled());
    tapContinue();
    // The keyboard goes down first; the request leaves after it.
    EXPECT_TRUE(backend->requests(kSignInPath).empty());
    ASSERT_TRUE(waitFor([&] { return dataSetting("UserSignupType") == "email"; }));
    const auto sent = backend->requests(kSignInPath);
    ASSERT_EQ(sent.size(), 1u);
    const auto body = Json::parse(sent.front().body);
    EXPECT_EQ(body.value("username", ""), kEmail);
    EXPECT_EQ(body.value("password", ""), kPassword) << "the password is sent as typed";
    EXPECT_TRUE(Manager::getKeychain().get("secretCode").has_value());
    // The session token is renewed for the account just signed in before the application opens.
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*account));
    // The default launch manager answers: the bar stops loading and takes touches again.
    ASSERT_TRUE(waitFor([&] { return !loginEvents().empty(); }));
    EXPECT_EQ(loginEvents(), std::vector<std::string>{"customer_system_login_success"});
    EXPECT_TRUE(page->continueView().isUserInteractionEnabled());
    EXPECT_EQ(form().value("username", ""), kEmail);
    EXPECT_FALSE(form().contains("password")) << "no password outlives the request";
    EXPECT_EQ(log.text().find("Shalom"), std::string::npos) << log.text();
}

struct FailureCase {
    const char* name;
    std::optional<int> serverStatus;  // none: the backend is gone
    bool refusedPassword;
};

class LoginAccountFailureTest : public LoginAccountScreenTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoginAccountFailureTest, ARefusedPasswordShowsUnderTheFieldAndEveryOtherFailureAsAToast) {
    const auto& c = GetParam();
    signintest::PrintedLines log;
    openPage(kEmail);
    typeInto(*page->passwordField, c.refusedPassword ? "not my password" : kPassword);
    if (!c.serverStatus) {
        backend->stop();
    } else if (*c.serverStatus != 404) {
        backend->failAnswers(kSignInPath, *c.serverStatus);
    }
    tapContinue();
    ASSERT_TRUE(waitFor([&] { return !loginEvents().empty(); }));
    EXPECT_EQ(loginEvents(), std::vector<std::string>{"customer_system_login_fail"});
    if (c.refusedPassword) {
        EXPECT_TRUE(page->passwordField->isShowingError());
        EXPECT_EQ(page->passwordField->errorLabel().text(), text(PasswordTexts::passwordErrorText));
        EXPECT_EQ(shakes(*page->passwordField), 3);
        EXPECT_EQ(toastText(), std::nullopt);
    } else {
        EXPECT_FALSE(page->passwordField->isShowingError()) << "a broken service is no wrong password";
        EXPECT_EQ(toastText(), text(PasswordTexts::serverErrorText));
    }
    EXPECT_TRUE(log.text().find("Did fail Login") != std::string::npos) << log.text();
    // Disabled until an edit makes both fields valid again; the bar takes touches again.
    EXPECT_FALSE(continueEnabled());
    EXPECT_TRUE(page->continueView().isUserInteractionEnabled());
    EXPECT_EQ(page->passwordField->text(), c.refusedPassword ? "not my password" : kPassword);
    EXPECT_FALSE(form().contains("password")) << "not kept after a failure either";
    EXPECT_FALSE(dataSetting("UserSignupType").is_string());
    typeInto(*page->passwordField, "!");
    EXPECT_TRUE(continueEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, LoginAccountFailureTest,
                         ::testing::Values(FailureCase{"WrongPassword", 404, true},
                                           FailureCase{"ServerError", 500, false},
                                           FailureCase{"NoAnswer", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginAccountScreenTest, ContinueWithBadFieldsExplainsBothAndSendsNothing) {
    struct Case {
        const char* email;
        const char* password;
        const char* emailError;  // none: valid
        bool passwordError;
    };
    const std::string empty = text(EditUserPopupLocalized::emptyErrorText);
    const std::string wrong = text(EmailTexts::emailErrorText);
    for (const Case c : {Case{"", "", empty.c_str(), true}, Case{"noa", "   ", wrong.c_str(), true},
                         Case{"noa@example.store", kPassword, wrong.c_str(), false},
                         Case{kEmail, " \t", nullptr, true}}) {
        openPage();
        if (*c.email) typeInto(*page->emailField, c.email);
        if (*c.password) typeInto(*page->passwordField, c.password);
        EXPECT_FALSE(continueEnabled()) << c.email;
        page->continueViewDidTouch();
        EXPECT_EQ(page->emailField->isShowingError(), c.emailError != nullptr) << c.email;
        if (c.emailError) {
            EXPECT_EQ(page->emailField->errorLabel().text(), c.emailError);
            EXPECT_EQ(shakes(*page->emailField), 4);
        }
        EXPECT_EQ(page->passwordField->isShowingError(), c.passwordError) << c.email;
        if (c.passwordError) {
            EXPECT_EQ(shakes(*page->passwordField), 4);
        }
        settle();
    }
    EXPECT_TRUE(backend->requests(kSignInPath).empty());
}

TEST_F(LoginAccountScreenTest, EachPageKeepsItsOwnChecksAndReturnSignsIn) {
    auto first = openPage();
    fillIn(kEmail, kPassword);
    EXPECT_TRUE(first->isEmailValid() && first->isPasswordValid());
    // A new page starts unchecked, whatever the page before it left.
    auto second = openPage();
    EXPECT_FALSE(second->isEmailValid());
    EXPECT_FALSE(second->isPasswordValid());
    EXPECT_FALSE(continueEnabled());
    // Return in the e-mail field moves on to the password; in the password field it signs in.
    typeInto(*second->emailField, kEmail);
    ASSERT_TRUE(keyboard().pressReturn());
    EXPECT_TRUE(second->passwordField->isFirstResponder());
    ASSERT_TRUE(keyboard().type(kPassword));
    ASSERT_TRUE(keyboard().pressReturn());
    ASSERT_TRUE(waitFor([&] { return !loginEvents().empty(); }));
    EXPECT_EQ(backend->requests(kSignInPath).size(), 1u);
    EXPECT_EQ(loginEvents(), std::vector<std::string>{"customer_system_login_success"});
}

TEST_F(LoginAccountScreenTest, AfterAResetTheNoteShowsAndThePasswordTakesTheKeyboard) {
    openPage(kEmail, true);
    settle();
    EXPECT_FALSE(page->passwordSuccessfullySentLabel->isHidden());
    EXPECT_GT(page->passwordSuccessfullySentLabel->frame().height(), 0);
    EXPECT_EQ(page->emailField->text(), kEmail);
    EXPECT_TRUE(page->passwordField->isFirstResponder());

    openPage(kEmail, false);
    settle();
    EXPECT_EQ(page->passwordSuccessfullySentLabel->frame().height(), 0);
    EXPECT_FALSE(page->passwordField->isFirstResponder());
    EXPECT_FALSE(page->emailField->isFirstResponder());
}

TEST_F(LoginAccountScreenTest, ForgotPasswordAndRegistrationAskTheWalkThrough) {
    openPage();
    typeInto(*page->emailField, " Noa@Example.com");
    touch().tap(*page->forgotPasswordButton);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("forgot") == 1; }));
    EXPECT_FALSE(page->emailField->isFirstResponder()) << "the keyboard went down first";
    const auto handed = page->fetchDataForForgotPasswordScreen();
    EXPECT_EQ(stringValue(handed, LoginScreenDataKeys::email), " Noa@Example.com") << "as typed";
    touch().tap(*page->registrationButton);
    EXPECT_EQ(walkThrough->count("next"), 1u);
}

}  // namespace
}  // namespace kartova
