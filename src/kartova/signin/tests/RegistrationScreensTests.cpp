// The registration steps against the demo backend: the names, the account and the final page,
// each on its own with a recording walk-through (the address step, which needs a retailer's
// address check, is tested with the Brenmoor layer).
#include "kartova/signin/tests/SignInPageTestSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/RegistrationAccountScreen.hpp"
#include "kartova/signin/RegistrationCombinedScreen.hpp"
#include "kartova/signin/RegistrationFinalScreen.hpp"
#include "kartova/signin/RegistrationPersonalDataScreen.hpp"
#include "kartova/signin/RegistrationRules.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <nlohmann/json.hpp>

#include <utility>

namespace kartova {
namespace {

using PersonalTexts = keys::text::RegistrationPersonalData;
constexpr const char* kRegEmail = "noa.levi@example.com";
constexpr const char* kRegPassword = "Shalom2024";

// --- Rules -----------------------------------------------------------------------------------

TEST(RegistrationRulesTest, NamesPasswordsAndIdentityNumbers) {
    struct Case {
        const char* text;
        bool name, password, strong, identity;
    };
    // name: letters, inner spaces and name punctuation; password: 8 characters once trimmed,
    // a digit among them; strong: also a letter and one of "!@#$&*"; identity: check digit.
    const Case cases[] = {
        {"Noa", true, false, false, false},
        {"  Noa  ", true, false, false, false},
        {"Jean-Luc", true, false, false, false},
        {"O'Brien", true, false, false, false},
        {"O\xE2\x80\x99Neil", true, false, false, false},
        {"\xD7\xA6\xD7\xB3\xD7\xA8\xD7\x9C\xD7\x99", true, false, false, false},  // with a geresh
        {"Mar\xC3\xAD" "a Jos\xC3\xA9", true, false, false, false},
        {"", false, false, false, false},
        {"   ", false, false, false, false},
        {"-'", false, false, false, false},
        {"Noa1", false, false, false, false},
        {"Noa!", false, false, false, false},
        {"abcdefg1", false, true, false, false},
        {"abcdef1", false, false, false, false},
        {"  abcdef1  ", false, false, false, false},
        {"abcdefgh", true, false, false, false},
        {"abcdef1*", false, true, true, false},
        {"12345678", false, true, false, false},
        {"000000018", false, true, false, true},
        {"00-000-0018", false, true, false, true},
        {"18", false, false, false, false},
        {"0000000180", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RegistrationRules::nameIsValid(c.text), c.name);
        EXPECT_EQ(CredentialRules::newPasswordIsValid(c.text), c.password);
        EXPECT_EQ(RegistrationRules::strongPasswordIsValid(c.text), c.strong);
        EXPECT_EQ(RegistrationRules::identityNumberIsValid(c.text), c.identity);
    }
    EXPECT_EQ(RegistrationRules::storedName("  Jean-Luc \t"), "Jean-Luc");
    EXPECT_EQ(RegistrationRules::storedIdentityNumber("00-000-0018"), "000000018");
    // The number stored is the one checked, whatever the digits' script.
    for (const char* typed : {"\uFF10\uFF10\uFF10\uFF11\uFF18", "\u0660\u0660\u0660\u0661\u0668", "0\u0660\uFF10-1\u0668"}) {
        EXPECT_TRUE(RegistrationRules::identityNumberIsValid(typed)) << typed;
        EXPECT_EQ(RegistrationRules::storedIdentityNumber(typed), "00018") << typed;
    }
    EXPECT_FALSE(RegistrationRules::identityNumberIsValid("\u0660\u0660\u0660\u0661\u0669"));
}

// --- The pages -------------------------------------------------------------------------------

/// The default layer with the second login variant (the one whose address step signs up).
class RegistrationLayer : public DefaultCustomizationLayer {
public:
    RegistrationLayer() {
        loginViewsCustomizationLayer_ =
            LoginViewsCustomizationFactory::main().makeCustomization(LoginCustomization{.loginVariant = "variant2"});
    }
};

class RegistrationScreensTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        CustomizationLayer::set(std::make_shared<RegistrationLayer>());
    }

    template <class Page>
    std::shared_ptr<Page> openPage(const std::string& name) {
        auto page = open<Page>(name);
        settle(0.5);  // the first field takes the keyboard
        return page;
    }
    void typeInto(MaterialDesignTextField& field, std::string_view text) {
        touch().tap(field);
        ASSERT_TRUE(field.isFirstResponder());
        ASSERT_TRUE(keyboard().type(text));
        settle(0.5);
    }
    void tapContinue(KovaLoginScreen& page) { touch().tap(*page.continueView().continueButton()); }
    static AuthManagerProtocol& auth() { return *CustomizationLayer::current()->authManager(); }
    static Json& form() { return auth().registrationData(); }
    static int shakes(const ui::View& view) {
        const auto shake = const_cast<ui::View&>(view).layer().animation("position");
        return shake ? static_cast<int>(shake->repeatCount) : 0;
    }

    /// The account page with an address the backend already has and a good password, continued:
    /// the page in `page`, showing the address's error.
    void submitATakenAddress(std::shared_ptr<RegistrationAccountScreen>& page) {
        ASSERT_TRUE(backend->state().createUser(kRegEmail, "Other2024"));
        page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
        typeInto(*page->emailField, kRegEmail);
        typeInto(*page->passwordField, kRegPassword);
        tapContinue(*page);
        ASSERT_TRUE(waitFor([&] { return page->emailField->isShowingError(); }));
    }
};

TEST_F(RegistrationScreensTest, PersonalDataStoresTheNamesTrimmedAndGoesOn) {
    auto page = openPage<RegistrationPersonalDataScreen>("RegistrationPersonalDataScreen");
    EXPECT_TRUE(page->firstNameField->isFirstResponder()) << "an empty first name takes the keyboard";
    EXPECT_FALSE(page->continueView().isEnabled());
    EXPECT_EQ(page->textFields.size(), 2u) << "the identity number is not asked for here";
    EXPECT_EQ(page->familyNameField->returnKeyType(), ui::ReturnKeyType::done);
    typeInto(*page->firstNameField, "  Jean-Luc ");
    typeInto(*page->familyNameField, "O'Brien ");
    // Filled, each field still says which name it holds.
    for (const auto& [field, key] : {std::pair{page->firstNameField.get(), PersonalTexts::firstNamePlaceholderText},
                                     std::pair{page->familyNameField.get(), PersonalTexts::familyNamePlaceholderText}}) {
        field->layoutIfNeeded();
        ASSERT_FALSE(field->floatingPlaceholderLabel()->isHidden());
        EXPECT_EQ(field->floatingPlaceholderLabel()->text(), text(key));
    }
    ASSERT_TRUE(page->continueView().isEnabled());
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    EXPECT_EQ(form()["profile"]["firstName"], "Jean-Luc");
    EXPECT_EQ(form()["profile"]["lastName"], "O'Brien");
    EXPECT_EQ(page->fetchDataForPreviousScreen().count(LoginScreenDataKeys::enableBackButton), 1u);
}

TEST_F(RegistrationScreensTest, PersonalDataExplainsWrongNamesAndKeepsItsFlagsToItself) {
    auto first = openPage<RegistrationPersonalDataScreen>("RegistrationPersonalDataScreen");
    typeInto(*first->firstNameField, "Noa1");
    first->goNext();
    EXPECT_EQ(shakes(*first->firstNameField), 4);
    EXPECT_EQ(shakes(*first->familyNameField), 4);
    settle();
    EXPECT_EQ(first->firstNameField->errorLabel().text(), text(PersonalTexts::firstNameErrorText));
    EXPECT_EQ(first->familyNameField->errorLabel().text(), text(EditUserPopupLocalized::emptyErrorText));
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_FALSE(form()["profile"].contains("firstName")) << "nothing stored";

    // Valid names on this page say nothing about the next instance's empty fields.
    first->firstNameField->setText("Noa");
    typeInto(*first->familyNameField, "Levi");
    ASSERT_TRUE(first->isFirstNameValid() && first->isFamilyNameValid());
    auto second = openPage<RegistrationPersonalDataScreen>("RegistrationPersonalDataScreen");
    EXPECT_FALSE(second->isFirstNameValid());
    EXPECT_FALSE(second->continueView().isEnabled());
    second->goNext();
    settle();
    EXPECT_EQ(walkThrough->count("next"), 0u) << "Continue checks the fields again";
}

TEST_F(RegistrationScreensTest, AccountAsksOnceWhileTheBackendThinksThenStoresTheAccount) {
    auth().setProfile(Json{{"firstName", " Noa "}, {"subscription", Json::object()}});
    auto page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
    EXPECT_EQ(page->topLabel->text(), text(keys::text::RegistrationAccount::titleTextPrefix) + "Noa" +
                                          text(keys::text::RegistrationAccount::titleTextPostfix));
    typeInto(*page->emailField, " Noa.Levi@Example.com");
    typeInto(*page->passwordField, kRegPassword);
    ASSERT_TRUE(page->helperText) << "the password rule shows once the password is edited";
    EXPECT_NE(page->helperText->text().find(std::to_string(CredentialRules::kMinPasswordLength)), std::string::npos);
    ASSERT_TRUE(page->continueView().isEnabled());
    backend->holdAnswers("/api/auth/check");
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return backend->requests("/api/auth/check").size() == 1; }));
    EXPECT_TRUE(page->isChecking());
    EXPECT_FALSE(page->continueView().isEnabled()) << "loading until the answer";
    page->goNext();  // a second Continue while waiting sends nothing
    settle();
    backend->releaseAnswers();
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    ASSERT_EQ(backend->requests("/api/auth/check").size(), 1u);
    EXPECT_EQ(Json::parse(backend->requests("/api/auth/check")[0].body).value("username", ""), kRegEmail);
    EXPECT_EQ(form()["account"]["username"], kRegEmail) << "trimmed and lower-cased";
    EXPECT_EQ(form()["account"]["password"], kRegPassword) << "as typed, as the sign-in sends it";
    EXPECT_FALSE(page->isChecking());
}

// The newsletter consent reads as a tick box: an empty box beside its line, ticked by a tap.
TEST_F(RegistrationScreensTest, AccountsConsentLineHasATickBoxThatATapTicks) {
    auto page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
    auto& consent = *page->agreementButton;
    const auto unticked = consent.imageForState(ui::controlStateNormal);
    const auto ticked = consent.imageForState(ui::controlStateSelected);
    ASSERT_NE(unticked, nullptr);
    ASSERT_NE(ticked, nullptr);
    EXPECT_FALSE(unticked->pixels() == ticked->pixels()) << "the two states look apart";
    EXPECT_EQ(consent.currentImage(), unticked);
    page->emailField->resignFirstResponder();  // the keyboard covers the line
    settle(0.5);
    touch().tap(consent);
    EXPECT_TRUE(consent.isSelected());
    EXPECT_EQ(consent.currentImage(), ticked);
}

// Each tick box leads its line on the side the language reads from, a gap clear of the text:
// the box left of the words in English, right of them in Hebrew, at the line's start.
TEST_F(RegistrationScreensTest, TickBoxesLeadTheirLineInTheLanguagesDirection) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto account = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
        const auto combined = openPage<RegistrationCombinedScreen>("RegistrationCombinedScreen");
        for (ui::Button* box : {account->agreementButton.get(), combined->agreementButton.get(),
                                combined->membershipButton.get()}) {
            box->layoutIfNeeded();
            const auto image = box->imageView().frame();
            const auto title = box->titleLabel().frame();
            ASSERT_GT(image.width(), 0);
            ASSERT_FALSE(box->titleLabel().text().empty());
            const double gap = language == "he" ? image.minX() - title.maxX() : title.minX() - image.maxX();
            EXPECT_NEAR(gap, 8, 0.5) << box->titleLabel().text();
            EXPECT_GE(image.minX(), 0);
            EXPECT_LE(image.maxX(), box->bounds().width());
            // The box stands at the line's leading edge, under the fields' start, not centred.
            const double fromLeadingEdge = language == "he" ? box->bounds().width() - image.maxX() : image.minX();
            EXPECT_LE(fromLeadingEdge, 8) << box->titleLabel().text();
        }
    }
}

// The eye that shows the password lies at the field's end on the language's trailing side; the
// typed dots keep clear of it in both languages.
TEST_F(RegistrationScreensTest, AccountsPasswordDotsKeepClearOfTheEye) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
        typeInto(*page->passwordField, "Shalom2024*");
        page->view().layoutIfNeeded();
        auto& field = *page->passwordField;
        const auto eye = page->secureInputButton->convertRectTo(page->secureInputButton->bounds(), &field);
        const auto text = field.editingRectForBounds(field.bounds());
        EXPECT_EQ(page->secureInputButton->alpha(), 1) << "the eye shows once there is a password";
        EXPECT_EQ(eye.midX() < field.bounds().midX(), language == "he") << "the eye's side";
        EXPECT_FALSE(eye.intersects(text)) << "eye " << eye.minX() << ".." << eye.maxX() << ", text " << text.minX()
                                           << ".." << text.maxX();
    }
}

TEST_F(RegistrationScreensTest, AccountTellsATakenAddressFromAFailedCheck) {
    std::shared_ptr<RegistrationAccountScreen> page;
    ASSERT_NO_FATAL_FAILURE(submitATakenAddress(page));
    EXPECT_EQ(page->emailField->errorLabel().text(), text(PersonalTexts::messageForUsernameExists));
    EXPECT_FALSE(page->continueView().isEnabled());
    EXPECT_FALSE(form().contains("account")) << "nothing stored";

    // The check itself fails: the server error, never "taken".
    page->emailField->hideError();
    backend->failAnswers("/api/auth/check", 500);
    page->goNext();
    ASSERT_TRUE(waitFor([&] { return !page->isChecking() && !Toast::activeToasts(*page->stackView).empty(); }));
    EXPECT_FALSE(page->emailField->isShowingError());
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_FALSE(form().contains("account"));

    // A short password is refused before anything is asked.
    backend->answersRestored();
    const auto asked = backend->requests("/api/auth/check").size();
    page->passwordField->setText("Shalom1");
    page->goNext();
    EXPECT_EQ(shakes(*page->passwordField), 4);
    settle();
    EXPECT_EQ(backend->requests("/api/auth/check").size(), asked);
}

// The tap on the taken-address error goes back to the page before, where the shopper can choose
// to sign in instead.
TEST_F(RegistrationScreensTest, AccountsTakenAddressErrorTakesATapBackToThePageBefore) {
    std::shared_ptr<RegistrationAccountScreen> page;
    ASSERT_NO_FATAL_FAILURE(submitATakenAddress(page));
    settle(0.5);
    EXPECT_EQ(walkThrough->count("previous"), 0u);
    // The shopper taps the error's first line, under the field and over the password field.
    const auto& error = page->emailField->errorLabel();
    const auto line = error.convertRectTo(error.bounds(), nullptr);
    touch().tap(ui::Point{line.midX(), line.minY() + MaterialDesignTextField::kErrorLineHeight / 2});
    settle(0.5);
    EXPECT_EQ(walkThrough->count("previous"), 1u);
    EXPECT_EQ(walkThrough->count("next"), 0u);
}

// On the narrow phone the taken-address message takes two lines, in both languages; the
// password field starts below them, and the password's own error line below that field.
TEST_F(RegistrationScreensTest, AccountsTwoLineErrorStaysClearOfThePasswordField) {
    ASSERT_TRUE(backend->state().createUser(kRegEmail, "Other2024"));
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        useDevice(ui::DeviceProfile::compact());
        // The page fills its fields from the form: each language starts from empty ones.
        if (form().is_object()) form().erase("account");
        auto page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
        ASSERT_EQ(page->emailField->text(), "");
        // The keyboard covers the lower field of the small phone: the focus moves by the keys.
        for (auto [field, typed] : {std::pair{page->emailField.get(), kRegEmail}, std::pair{page->passwordField.get(), kRegPassword}}) {
            ASSERT_TRUE(field->becomeFirstResponder());
            ASSERT_TRUE(keyboard().type(typed));
            settle(0.5);
        }
        tapContinue(*page);
        ASSERT_TRUE(waitFor([&] { return page->emailField->isShowingError(); }));
        settle(0.5);
        page->view().layoutIfNeeded();
        const auto& error = page->emailField->errorLabel();
        EXPECT_EQ(error.text(), text(PersonalTexts::messageForUsernameExists));
        EXPECT_EQ(error.textAlignment(), std::string(language) == "he" ? ui::TextAlignment::right : ui::TextAlignment::left);
        const double width = error.bounds().width();
        ASSERT_GT(width, 0);
        const double needed = error.sizeThatFits({width, 1000}).height;
        EXPECT_GT(needed, 1.5 * MaterialDesignTextField::kErrorLineHeight) << "two lines on this phone";
        EXPECT_GE(error.bounds().height(), needed) << "none of it cut";
        const auto lines = error.convertRectTo({0, 0, width, needed}, nullptr);
        EXPECT_LE(lines.maxY(), page->passwordField->convertRectTo(page->passwordField->bounds(), nullptr).minY());
        EXPECT_LE(error.convertRectTo(error.bounds(), nullptr).maxY(),
                  page->passwordField->convertRectTo(page->passwordField->bounds(), nullptr).minY());
        const auto& below = page->passwordField->errorLabel();
        const auto secondField = below.convertRectTo(below.bounds(), nullptr);
        EXPECT_LE(secondField.maxY(), page->agreementButton->convertRectTo(page->agreementButton->bounds(), nullptr).minY());
        // Both fields stay above the keyboard and the bar riding on it; a title the lift took under
        // the status bar is faded out, and what shows stays on the screen.
        ASSERT_TRUE(page->keyboardSize());
        const double barTop = page->view().bounds().height() - page->keyboardSize()->height;
        EXPECT_LE(page->passwordField->convertRectTo(page->passwordField->bounds(), nullptr).maxY(), barTop);
        for (const auto* label : {page->topLabel.get(), page->middleLabel.get()}) {
            const auto shown = label->convertRectTo(label->bounds(), nullptr);
            EXPECT_TRUE(label->alpha() == 0 || shown.minY() >= page->view().safeAreaInsets().top) << label->text();
        }
    }
}

// The typed password starts clear of the button that shows it, which stands at the field's
// trailing end: at the right in English, at the left in Hebrew.
TEST_F(RegistrationScreensTest, TheTypedPasswordLiesClearOfItsShowButton) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        if (form().is_object()) form().erase("account");
        auto page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
        ASSERT_TRUE(page->passwordField->becomeFirstResponder());
        ASSERT_TRUE(keyboard().type(kRegPassword));
        settle(0.5);
        page->view().layoutIfNeeded();
        ASSERT_EQ(page->secureInputButton->alpha(), 1) << "the show button stands once there is a password";
        const auto& shown = page->passwordField->textLabel();
        ASSERT_FALSE(shown.text().empty());
        const auto layout = shown.currentLayout();
        ASSERT_FALSE(layout.lines().empty());
        const auto frame = shown.convertRectTo(shown.bounds(), nullptr);
        double start = 1e9, end = -1e9;
        for (const auto& line : layout.lines()) {
            start = std::min(start, frame.minX() + line.rect.minX());
            end = std::max(end, frame.minX() + line.rect.maxX());
        }
        const auto button = page->secureInputButton->convertRectTo(page->secureInputButton->bounds(), nullptr);
        if (std::string(language) == "he") {
            EXPECT_GE(start, button.maxX()) << "the password runs under the show button";
        } else {
            EXPECT_LE(end, button.minX()) << "the password runs under the show button";
        }
    }
    speak("en");
}

/// The third login variant: its address step runs the sign-up itself.
class SelfSigningUpLayer : public DefaultCustomizationLayer {
public:
    SelfSigningUpLayer() {
        loginViewsCustomizationLayer_ =
            LoginViewsCustomizationFactory::main().makeCustomization(LoginCustomization{.loginVariant = "variant3"});
    }
};

// Where the variant wants it, the address step signs up with the account it checked instead of
// handing over to a next page, and empties the form once the sign-up is accepted.
TEST_F(RegistrationScreensTest, AccountSignsUpItselfWhenTheVariantSaysSo) {
    CustomizationLayer::set(std::make_shared<SelfSigningUpLayer>());
    auth().setProfile(Json{{"firstName", "Noa"}, {"lastName", "Levi"}, {"subscription", Json::object()}});
    auto page = openPage<RegistrationAccountScreen>("RegistrationAccountScreen");
    typeInto(*page->emailField, kRegEmail);
    typeInto(*page->passwordField, kRegPassword);
    tapContinue(*page);
    ASSERT_TRUE(waitFor([&] { return !backend->requests("/api/auth/signup").empty(); }));
    const auto sent = Json::parse(backend->requests("/api/auth/signup")[0].body);
    EXPECT_EQ(sent["account"].value("username", ""), kRegEmail);
    EXPECT_EQ(sent["account"].value("password", ""), kRegPassword);
    EXPECT_EQ(sent["profile"].value("firstName", ""), "Noa");
    ASSERT_TRUE(waitFor([&] { return form().empty(); })) << "emptied after the sign-up";
    EXPECT_EQ(walkThrough->count("next"), 0u) << "no next page of the variant";
    EXPECT_EQ(page->presentedViewController(), nullptr) << "no failure shown";
}

TEST_F(RegistrationScreensTest, CombinedPageChecksEverythingAgainAndSendsTheIdentityNumber) {
    auth().setEmail(kRegEmail);  // the e-mail step before it stores the address
    auto page = openPage<RegistrationCombinedScreen>("RegistrationCombinedScreen");
    EXPECT_EQ(page->textFields().size(), 3u) << "the identity number waits for the membership box";
    typeInto(*page->firstNameField, "Noa ");
    typeInto(*page->familyNameField, "Ben-David");
    typeInto(*page->passwordField, "Shalom2024*");
    ASSERT_TRUE(page->continueView().isEnabled());
    page->membershipButton->sendActionsForControlEvents(ui::touchUpInside);
    settle(0.5);
    EXPECT_EQ(page->textFields().size(), 4u);
    EXPECT_FALSE(page->continueView().isEnabled()) << "the number is required once the box is ticked";
    typeInto(*page->passportIDField, "000000018");
    ASSERT_TRUE(page->continueView().isEnabled());

    // A password changed behind the page's back: Continue judges the text, not the bar.
    page->passwordField->setText("short1");
    page->goNext();
    settle();
    EXPECT_EQ(page->passwordField->errorLabel().text(), RegistrationRules::passwordHint());
    EXPECT_NE(RegistrationRules::passwordHint().find(std::to_string(CredentialRules::kMinPasswordLength)), std::string::npos);
    EXPECT_TRUE(backend->requests("/api/auth/signup").empty()) << "nothing sent";

    page->passwordField->setText("Shalom2024*");
    page->goNext();
    ASSERT_TRUE(waitFor([&] { return !page->isSigningUp() && !backend->requests("/api/auth/signup").empty(); }));
    const auto sent = Json::parse(backend->requests("/api/auth/signup")[0].body);
    EXPECT_EQ(sent["profile"].value("firstName", ""), "Noa") << "trimmed";
    EXPECT_EQ(sent["profile"].value("membership", ""), "000000018") << "the identity number is sent";
    EXPECT_EQ(sent["account"].value("password", ""), "Shalom2024*");
    EXPECT_TRUE(form().empty()) << "emptied after the sign-up";
    EXPECT_EQ(page->presentedViewController(), nullptr) << "no failure shown";
}

TEST_F(RegistrationScreensTest, FinalPageTellsWhetherTheAddressIsServedAndOpensTheApplication) {
    for (const bool unsupported : {false, true}) {
        SCOPED_TRACE(unsupported);
        events->names.clear();
        events->screens.clear();
        auto page = ui::ScreenRegistry::shared().instantiate<RegistrationFinalScreen>("RegistrationFinalScreen",
                                                                                       "RegistrationFinalScreen");
        ASSERT_NE(page, nullptr);
        page->unsupportedAddress = unsupported;
        page->setupUI();
        page->setDelegate(walkThrough, CustomizationLayer::current()->loginViewsCustomizationLayer());
        show(page);
        settle(1);
        EXPECT_EQ(page->topLabel->text(), text(unsupported ? keys::text::RegistrationFinalScreen::topLabelNoAddressText
                                                           : WalkThroughScreenLocalization::Final::topLabelText));
        EXPECT_EQ(page->bottomLabel->alpha(), unsupported ? 1 : 0);
        EXPECT_EQ(page->topLabel->alpha(), 1) << "after the entrance";
        EXPECT_EQ(events->screens, std::vector<std::string>{"Registration complete screen"});
        EXPECT_EQ(std::count(events->names.begin(), events->names.end(), "customer_registration_success"), 1);
        ASSERT_TRUE(page->continueView().isEnabled());
        // The default launch manager opens the application and answers: the page takes touches
        // again (the road from the app's start shows the real application behind it).
        tapContinue(*page);
        settle();
        EXPECT_TRUE(page->view().isUserInteractionEnabled()) << "the launch manager answered";
    }
}

// A drag of the form closes the keyboard as a touch on it does, and the Continue bar docks.
TEST_F(RegistrationScreensTest, CombinedPageClosesTheKeyboardWhenTheFormIsDragged) {
    auth().setEmail(kRegEmail);
    auto page = openPage<RegistrationCombinedScreen>("RegistrationCombinedScreen");
    ASSERT_TRUE(page->firstNameField->isFirstResponder());
    // The shopper drags the form (the scroll view tells its delegate as the drag begins): the
    // keyboard goes, the bar docks at the bottom.
    ASSERT_NE(page->scrollView->delegate(), nullptr) << "the page hears of the form's drags";
    page->scrollView->delegate()->scrollViewWillBeginDragging(*page->scrollView);
    settle(0.5);
    EXPECT_FALSE(page->firstNameField->isFirstResponder());
    EXPECT_EQ(page->continueView().window(), ui::Keyboard::shared().window().get()) << "the bar stays tappable";
}

// Typing into the bottom field keeps it the page's margin above the Continue bar that rides on
// the keyboard, keystroke after keystroke, and a tap on it stays in the field.
TEST_F(RegistrationScreensTest, CombinedPageKeepsTheBottomFieldAboveTheContinueBarWhileTyping) {
    auth().setEmail(kRegEmail);
    auto page = openPage<RegistrationCombinedScreen>("RegistrationCombinedScreen");
    typeInto(*page->firstNameField, "Noa");
    page->membershipButton->sendActionsForControlEvents(ui::touchUpInside);
    settle(0.5);
    typeInto(*page->passportIDField, "0000");
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    const auto bar = page->continueView().shared_from_this();
    ASSERT_EQ(bar->window(), ui::Keyboard::shared().window().get()) << "the bar rides on the keyboard";
    for (const char* more : {"0", "0", "0", "1"}) {
        ASSERT_TRUE(keyboard().type(more));
        settle(0.5);
        const auto field = page->passportIDField->convertRectTo(page->passportIDField->bounds(), nullptr);
        const auto docked = bar->convertRectTo(bar->bounds(), nullptr);
        // The page's margin over the keyboard, so that the field's error line shows too.
        EXPECT_NEAR(docked.minY() - field.maxY(), page->offsetFromKeyboard, 1)
            << "after typing " << page->passportIDField->text();
    }
    touch().tap(*page->passportIDField);
    settle(0.5);
    EXPECT_TRUE(page->passportIDField->isFirstResponder()) << "the tap reached the field";
    EXPECT_EQ(walkThrough->count("next"), 0);
    EXPECT_TRUE(backend->requests("/api/auth/signup").empty()) << "Continue was not pressed";
}

// The default launch manager cannot open the application yet (no catalogue, nothing to show):
// the launch state stays short of in-app, and the final page leaves the walk-through's stack
// all the same instead of keeping the shopper on it.
TEST_F(RegistrationScreensTest, FinalPageLeavesTheWalkThroughWhateverTheLaunchStateIs) {
    auto below = std::make_shared<ui::ViewController>();
    show(below, Container::navigation);
    auto page = ui::ScreenRegistry::shared().instantiate<RegistrationFinalScreen>("RegistrationFinalScreen",
                                                                                   "RegistrationFinalScreen");
    ASSERT_NE(page, nullptr);
    page->setupUI();
    page->setDelegate(walkThrough, CustomizationLayer::current()->loginViewsCustomizationLayer());
    navigation()->pushViewController(page, false);
    settle(1);
    ASSERT_EQ(navigation()->topViewController(), page.get());
    const auto launch = CustomizationLayer::current()->launchManager();
    launch->setCurrentAppState(LaunchManagerProtocol::LaunchState::loginView);
    tapContinue(*page);
    settle();
    EXPECT_NE(launch->currentAppState(), LaunchManagerProtocol::LaunchState::inapp) << "nothing to open yet";
    EXPECT_EQ(navigation()->topViewController(), below.get()) << "the final page is gone";
    EXPECT_TRUE(page->view().isUserInteractionEnabled());
}

}  // namespace
}  // namespace kartova
