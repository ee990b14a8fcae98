// The phone number page as a shopper uses it: what typing, deleting and pasting leave in the
// number field per country, when Continue turns on, what a saved number restores, and what
// Continue saves and sends to the demo backend.
#include "SignInPageTestSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/TextKeysWalkThroughShared.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CountriesPopUp.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Control.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/Label.hpp"

#include <cmath>
#include <ostream>

namespace kartova {
namespace {

constexpr const char* kSendCodePath = "/api/auth/sendcode";

/// The default layer with a login variant made from given sign-in settings.
class PhoneSettingsLayer : public DefaultCustomizationLayer {
public:
    explicit PhoneSettingsLayer(const LoginCustomization& settings) {
        loginViewsCustomizationLayer_ = LoginViewsCustomizationFactory::main().makeCustomization(settings);
    }
};

class LoginPhoneScreenTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        showCountryCode(true);
    }
    /// Whether the page shows (and keeps up to date) the calling code part.
    void showCountryCode(bool shown) {
        CustomizationLayer::set(std::make_shared<PhoneSettingsLayer>(LoginCustomization{.shouldShowCountryCode = shown}));
    }
    /// The code request's outcome events sent so far.
    std::vector<std::string> requestEvents() const {
        std::vector<std::string> found;
        for (const auto& name : events->names) {
            if (name.starts_with("phone_number_request")) found.push_back(name);
        }
        return found;
    }
    std::shared_ptr<LoginPhoneScreen> openPhone() {
        page = open<LoginPhoneScreen>("LoginPhoneScreen");
        return page;
    }
    std::string numberText() const { return page->numberField->text(); }
    /// Where the field's text carries the prefix gap (kerning); none when nowhere.
    std::optional<std::size_t> gapAt() const {
        const auto& styled = page->numberField->attributedText();
        if (!styled || styled->string() != numberText()) return std::nullopt;
        for (const auto& run : styled->runs()) {
            if (run.attributes.kern && *run.attributes.kern > 0) return run.range.location;
        }
        return std::nullopt;
    }
    bool continueEnabled() { return page->continueView().isEnabled(); }
    /// A finger on the Continue bar, wherever it stands now.
    void tapContinue() { touch().tap(*page->continueView().continueButton()); }
    static AuthManagerProtocol& auth() { return *CustomizationLayer::current()->authManager(); }

    std::shared_ptr<LoginPhoneScreen> page;
};

struct TypingCase {
    const char* name;
    const char* countryCode;  // "" keeps the preset "+972"
    const char* region;
    const char* typed;
    const char* shown;
    std::optional<std::size_t> gap;
    bool enabled;
};

class LoginPhoneTypingTest : public LoginPhoneScreenTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(LoginPhoneTypingTest, TypedKeyByKey) {
    const auto& c = GetParam();
    openPhone();
    if (*c.countryCode) page->selectCountry(c.countryCode, std::string(c.region));
    ASSERT_TRUE(page->numberField->isFirstResponder());
    keyboard().type(c.typed);
    EXPECT_EQ(numberText(), c.shown);
    EXPECT_EQ(gapAt(), c.gap);
    EXPECT_EQ(continueEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Countries, LoginPhoneTypingTest,
    ::testing::Values(
        // A mobile number with its trunk "0": the gap follows "052".
        TypingCase{"IsraelWithTrunkZero", "", "IL", "0521234567", "0521234567", 2, true},
        TypingCase{"IsraelWithoutTrunkZero", "", "IL", "521234567", "521234567", 1, true},
        TypingCase{"IsraelTooShort", "", "IL", "05212", "05212", 2, false},
        TypingCase{"OneDigitHasNoGap", "", "IL", "5", "5", std::nullopt, false},
        TypingCase{"UnitedKingdomWithTrunkZero", "+44", "GB", "07911123456", "07911123456", 2, true},
        TypingCase{"UnitedStates", "+1", "US", "2015550123", "2015550123", 1, true},
        TypingCase{"FranceWithTrunkZero", "+33", "FR", "0612345678", "0612345678", 2, true},
        // Only digits stay, whatever the keys.
        TypingCase{"LettersAndSignsDropped", "", "IL", "05-2a1+23-4567", "0521234567", 2, true},
        // Typing at the end stops at 13 characters; the rest is refused.
        TypingCase{"StopsAtThirteen", "", "IL", "052123456789012", "0521234567890", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginPhoneScreenTest, EditsThatAreNotAtTheEnd) {
    openPhone();
    keyboard().type("0521234567890");
    ASSERT_EQ(numberText().size(), 13u);
    // A digit typed inside a full number is taken: the page checks only where typing stops.
    page->numberField->setSelectedRange({5, 0});
    keyboard().type("9");
    EXPECT_EQ(numberText(), "05212934567890");
    // Deletions and white space go in as typed.
    keyboard().deleteBackward();
    EXPECT_EQ(numberText().size(), 13u);
    page->numberField->setText("052");
    page->numberField->setSelectedRange({3, 0});
    keyboard().type(" ");
    EXPECT_EQ(numberText(), "052 ");
}

TEST_F(LoginPhoneScreenTest, APastedNumberSplitsIntoCodeAndNationalNumber) {
    openPhone();
    keyboard().paste("+44 7911 123456");
    EXPECT_EQ(numberText(), "7911123456");
    EXPECT_EQ(page->areaCodeText->text(), "+44");
    EXPECT_EQ(page->countryCode(), "+44");
    EXPECT_TRUE(continueEnabled());

    // What does not read as a number keeps its digits, whatever their length, and turns
    // Continue off.
    page->numberField->setText("");
    keyboard().paste("12ab34-5678-9012-345");
    EXPECT_EQ(numberText(), "123456789012345");
    EXPECT_FALSE(continueEnabled());
    EXPECT_EQ(page->countryCode(), "+44");
}

TEST_F(LoginPhoneScreenTest, WithoutTheCodePartAPasteKeepsThePresetCode) {
    showCountryCode(false);
    openPhone();
    EXPECT_TRUE(page->areaCodeView->isHidden());
    keyboard().paste("+44 7911 123456");
    EXPECT_EQ(numberText(), "7911123456");
    EXPECT_EQ(page->countryCode(), "+972");
    EXPECT_TRUE(continueEnabled());
}

TEST_F(LoginPhoneScreenTest, ANumberEnteredBeforeIsShownAgain) {
    auth().setPhoneNumber("+972521234567");
    openPhone();
    EXPECT_EQ(page->areaCodeText->text(), "+972");
    EXPECT_EQ(numberText(), "521234567");
    EXPECT_EQ(gapAt(), 1u);
    EXPECT_TRUE(continueEnabled());
    EXPECT_EQ(page->countryCode(), "+972");

    // Restoring again while the field shows that number changes nothing.
    page->numberField->setText("521234567");
    page->updateNumber();
    EXPECT_EQ(numberText(), "521234567");
}

TEST_F(LoginPhoneScreenTest, NothingIsRestoredFromAnEmptyForm) {
    for (const auto& saved : {Json(), Json("")}) {
        SCOPED_TRACE(saved.dump());
        if (!saved.is_null()) auth().setPhoneNumber(saved.get<std::string>());
        openPhone();
        EXPECT_EQ(numberText(), "");
        EXPECT_FALSE(page->continueView().isEnabled());
    }
}

TEST_F(LoginPhoneScreenTest, ContinueWithAWrongLengthOnlyExplains) {
    openPhone();
    for (const char* typed : {"05212345", "05212934567890"}) {
        SCOPED_TRACE(typed);
        page->numberField->setText(typed);
        page->continueViewDidTouch();
        settle(0.5);
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_EQ(alerts().message(), text(keys::text::PhoneNumberAlert::phoneNumberAlertMessage));
        EXPECT_TRUE(alerts().tap(text(keys::text::PhoneNumberAlert::phoneNumberAlertOk)));
        settle();
    }
    EXPECT_TRUE(backend->requests(kSendCodePath).empty());
    EXPECT_EQ(walkThrough->count("next"), 0u);
}

TEST_F(LoginPhoneScreenTest, ContinueSavesTheNumberSendsTheCodeAndMovesOn) {
    signintest::PrintedLines log;
    openPhone();
    keyboard().type("0521234567");
    ASSERT_TRUE(continueEnabled());
    // The number field has the keyboard and the bar rides on top of it; the field shows its
    // frame as an underline in the active colour.
    ASSERT_TRUE(page->numberField->isFirstResponder());
    page->numberField->layoutIfNeeded();
    const auto* underline = page->numberField->underline();
    ASSERT_NE(underline, nullptr);
    EXPECT_FALSE(underline->isHidden());
    EXPECT_EQ(underline->frame().height(), MaterialDesignTextField::kActiveUnderline);
    EXPECT_EQ(underline->backgroundColor(), page->numberField->controller->activeColor);
    auto& bar = page->continueView();
    ASSERT_EQ(bar.window(), ui::Keyboard::shared().window().get());
    EXPECT_DOUBLE_EQ(bar.convertRectTo(bar.bounds(), nullptr).maxY(),
                     device().screenSize.height - device().keyboardHeight);
    tapContinue();
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));

    const auto sent = backend->requests(kSendCodePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Json::parse(sent.front().body).value("mobilePhone", ""), "+972521234567");
    EXPECT_TRUE(backend->state().lastSmsCode("+972521234567"));
    // The form holds the number as the settings do: international, without the trunk "0".
    EXPECT_EQ(auth().registrationData()["phoneNumber"], "+972521234567");
    EXPECT_EQ(staticSetting("PhoneNumberWithCodeAndWithoutFormat"), "+972521234567");
    EXPECT_EQ(staticSetting("PhoneCountryNameISO3"), "ISR");
    EXPECT_EQ(requestEvents(), std::vector<std::string>{"phone_number_request_success"});
    // The number is personal data: no log line holds it.
    EXPECT_EQ(log.text().find("521234567"), std::string::npos) << log.text();
}

TEST_F(LoginPhoneScreenTest, TheCountryCodeIsStoredAsItIsAndAnUnknownCountryKeepsTheLastOne) {
    openPhone();
    page->selectCountry("+33", std::string("fr"));
    EXPECT_EQ(page->countryISO3(), "FRA");
    EXPECT_EQ(page->areaCodeText->text(), "+33");
    page->selectCountry("+883", std::string("XX"));
    EXPECT_EQ(page->countryISO3(), "FRA");
    EXPECT_EQ(page->countryCode(), "+883");
    page->selectCountry("+33", std::nullopt);
    EXPECT_EQ(page->countryISO3(), "FRA");

    keyboard().type("0612345678");
    tapContinue();
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    EXPECT_EQ(staticSetting("PhoneCountryNameISO3"), "FRA");
    EXPECT_EQ(auth().registrationData()["phoneNumber"], "+33612345678");
}

TEST_F(LoginPhoneScreenTest, ACountryChosenInThePickerChangesTheCode) {
    openPhone();
    keyboard().type("0612345678");
    touch().tap(*page->selectCountryButton);
    settle();
    const auto picker = page->countriesSelectionPopup;
    ASSERT_TRUE(picker->isShow);
    touch().tap(*picker->searchTextFiled());
    keyboard().type("france");
    settle();
    touch().tap(find<ui::View>("Country_0"));
    settle();
    EXPECT_FALSE(picker->isShow);
    EXPECT_EQ(page->areaCodeText->text(), "+33");
    EXPECT_EQ(page->countryCode(), "+33");
    EXPECT_EQ(page->countryISO3(), "FRA");
    EXPECT_TRUE(continueEnabled());
    EXPECT_TRUE(page->numberField->isFirstResponder());
    EXPECT_TRUE(page->view().isUserInteractionEnabled());
}

// The picker is made in a turn after the page's; a shopper quicker than that still gets it, and
// the one made later does not take its place.
TEST_F(LoginPhoneScreenTest, TheCountryButtonTappedAsThePageComesUpOpensThePickerAndItStays) {
    page = ui::ScreenRegistry::shared().instantiate<LoginPhoneScreen>("LoginPhoneScreen", "LoginPhoneScreen");
    ASSERT_NE(page, nullptr);
    page->setupUI();
    page->setDelegate(walkThrough, CustomizationLayer::current()->loginViewsCustomizationLayer());
    ui::setRootViewController(window(), page);
    window().layoutIfNeeded();
    // No turn of the main queue has run since the page was set up.
    page->selectCountryButton->sendActionsForControlEvents(ui::touchUpInside);
    const auto picker = page->countriesSelectionPopup;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isShow);
    EXPECT_GT(picker->allCountries().size(), 200u);
    // The list the page asked for on another thread is in, and its turn has run.
    ASSERT_TRUE(foundation::finishBackgroundWork(30));
    settle();
    EXPECT_EQ(page->countriesSelectionPopup, picker);
    EXPECT_TRUE(picker->isShow);
    touch().tap(*picker->searchTextFiled());
    keyboard().type("france");
    settle();
    touch().tap(find<ui::View>("Country_0"));
    settle();
    EXPECT_FALSE(picker->isShow);
    EXPECT_EQ(page->areaCodeText->text(), "+33");
    EXPECT_EQ(page->countryISO3(), "FRA");
    EXPECT_TRUE(page->view().isUserInteractionEnabled());
}

TEST_F(LoginPhoneScreenTest, AFailedCodeRequestKeepsThePage) {
    openPhone();
    keyboard().type("0521234567");
    backend->stop();
    tapContinue();
    ASSERT_TRUE(waitFor([&] { return banner().has_value(); }));
    EXPECT_EQ(requestEvents(), std::vector<std::string>{"phone_number_request_fail"});
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_EQ(numberText(), "0521234567");
    EXPECT_FALSE(auth().registrationData().contains("phoneNumber"));
    settle();
    EXPECT_TRUE(page->continueView().continueButton()->isUserInteractionEnabled());
}

TEST_F(LoginPhoneScreenTest, BackKeepsTheNumberInTheForm) {
    openPhone();
    keyboard().type("0521234567");
    page->backButtonDidPressed();
    settle(0.3);
    EXPECT_EQ(walkThrough->count("previous"), 1u);
    EXPECT_EQ(auth().registrationData()["phoneNumber"], "+972521234567");
    EXPECT_TRUE(backend->requests(kSendCodePath).empty());
}


// With the keyboard up the Continue bar rides on it: the whole form, the hint under the number
// included, stays above the bar and below the top of the screen, on every phone size and in both
// languages; the hint's lines all fit its frame, and the bar's title is in its middle.
struct PhoneFormCase {
    const char* name;
    ui::DeviceProfile device;
    const char* language;
    friend void PrintTo(const PhoneFormCase& c, std::ostream* out) { *out << c.name; }
};

class LoginPhoneFormTest : public LoginPhoneScreenTest, public ::testing::WithParamInterface<PhoneFormCase> {};

TEST_P(LoginPhoneFormTest, TheHintStaysWholeAboveTheRaisedBar) {
    const auto& c = GetParam();
    useDevice(c.device);
    speak(c.language);
    openPhone();
    ASSERT_TRUE(page->numberField->isFirstResponder());
    keyboard().type("0521234567");
    settle();
    const auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
    auto& bar = page->continueView();
    ASSERT_EQ(bar.window(), ui::Keyboard::shared().window().get()) << "the bar rides on the keyboard";
    const auto barFrame = inWindow(bar);
    ASSERT_LT(barFrame.maxY(), c.device.screenSize.height) << "the keyboard is up";
    const auto& hint = *page->helperTextLabel;
    ASSERT_FALSE(hint.text().empty());
    const auto hintFrame = inWindow(hint);
    EXPECT_LE(hintFrame.maxY(), barFrame.minY());
    EXPECT_GE(std::ceil(hintFrame.height()), std::ceil(hint.sizeThatFits({hintFrame.width(), 1e6}).height)) << "no line cut";
    EXPECT_GE(inWindow(*page->topLabel).minY(), c.device.statusBarHeight) << "the title stays on the screen";
    EXPECT_LE(inWindow(*page->numberField).maxY(), hintFrame.minY()) << "the hint stays under the number";
    // Off the home indicator the bar's title keeps no room for it: it sits in the bar's middle.
    ASSERT_TRUE(bar.continueButton());
    EXPECT_NEAR(inWindow(*bar.continueButton()).midY(), barFrame.midY(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LoginPhoneFormTest,
    ::testing::Values(PhoneFormCase{"standard_en", ui::DeviceProfile::standard(), "en"},
                      PhoneFormCase{"compact_en", ui::DeviceProfile::compact(), "en"},
                      PhoneFormCase{"large_en", ui::DeviceProfile::large(), "en"},
                      PhoneFormCase{"standard_he", ui::DeviceProfile::standard(), "he"},
                      PhoneFormCase{"compact_he", ui::DeviceProfile::compact(), "he"},
                      PhoneFormCase{"large_he", ui::DeviceProfile::large(), "he"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kartova
