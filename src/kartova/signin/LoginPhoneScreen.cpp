#include "kartova/signin/LoginPhoneScreen.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/common/Constants.hpp"

#include "kartova/elements/extensions/LabelExtensions.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/api/TransportFailure.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/TextKeysWalkThroughShared.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/ViewWithStickingBottomView.hpp"
#include "kartova/user/ManagerPhoneNumber.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/app/Application.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kartova {
namespace {

using LoginPhoneThemes = keys::theme::LoginPhone;
using LoginPhoneTexts = keys::text::BrenmoorLoginPhone;

constexpr double kLoginPhoneMargin = 24;
constexpr double kLoginPhoneFieldHeight = 56;
constexpr double kLoginPhoneAreaCodeWidth = 72;
constexpr double kLoginPhoneAreaCodeGap = 12;
constexpr double kLoginPhoneSmallKeyboardGap = 32;
/// Room left between the hint's last line and the Continue bar over the keyboard.
constexpr double kLoginPhoneHintToBar = 8;
/// The gap after the operator prefix, as kerning on the prefix's last character.
constexpr double kLoginPhonePrefixKern = 4;

std::string loginPhoneDigits(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    return digits;
}

bool loginPhoneIsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

/// Number of UTF-16 units of a UTF-8 text.
std::size_t loginPhoneUtf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

/// Byte offset of a UTF-16 offset in a UTF-8 text (clamped to its end).
std::size_t loginPhoneByteOffset(std::string_view text, std::size_t utf16) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size() && units < utf16) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return std::min(i, text.size());
}

/// Every region ICU knows, with its three-letter code.
std::map<std::string, std::string> loginPhoneISO3Codes() {
    std::map<std::string, std::string> codes;
    for (const char* const* region = icu::Locale::getISOCountries(); region && *region; ++region) {
        const icu::Locale locale("", *region);
        if (const char* iso3 = locale.getISO3Country(); iso3 && *iso3) codes[*region] = iso3;
    }
    return codes;
}

std::shared_ptr<AuthManagerProtocol> loginPhoneAuthManager() { return CustomizationLayer::current()->authManager(); }

}  // namespace

LoginPhoneScreen::LoginPhoneScreen() : popupViewController(ui::ViewController::make<ui::ViewController>()) {
    if (const auto login = CustomizationLayer::current()->loginViewsCustomizationLayer()) {
        countryCode_ = login->countryCode();
        countryISO3_ = login->countryISO3();
        shouldShowCountryCode_ = login->shouldShowCountryCode();
    }
}

std::optional<LoginPhoneScreen::ParsedNumber> LoginPhoneScreen::parse(const std::string& text) {
    using i18n::phonenumbers::PhoneNumberUtil;
    const auto* util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber parsed;
    const auto error = util->Parse(text, Manager::defaultPhoneRegion(), &parsed);
    if (error != PhoneNumberUtil::NO_PARSING_ERROR || !util->IsValidNumber(parsed)) {
        // Only the kind of failure: the number is personal data.
        Utilities::print("The phone number does not parse (error " + std::to_string(static_cast<int>(error)) + ")");
        return std::nullopt;
    }
    return ParsedNumber{static_cast<std::uint64_t>(parsed.country_code()), parsed.national_number()};
}

// --- Building the page --------------------------------------------------------------------------

void LoginPhoneScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::StackView>();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    helperTextLabel = ui::View::make<ui::Label>();
    for (const auto& label : {topLabel, middleLabel}) label->setNumberOfLines(0);
    topLabel->setTextAlignment(ui::TextAlignment::center);
    numberField = MaterialDesignTextField::make();
    areaCodeText = MaterialDesignTextField::make();
    areaCodeText->setUserInteractionEnabled(false);
    areaCodeText->controller->isFloatingPlaceholderEnabled = false;
    selectCountryButton = ui::View::make<ui::Button>();
    areaCodeView = ui::View::make<ui::View>();
    areaCodeView->addSubview(areaCodeText);
    areaCodeView->addSubview(selectCountryButton);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{topLabel, middleLabel, areaCodeView, numberField,
                                                                   helperTextLabel}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(middleLabel);
    KARTOVA_OUTLET(numberField);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(selectCountryButton);
    KARTOVA_OUTLET(areaCodeText);
    KARTOVA_OUTLET(helperTextLabel);
    KARTOVA_OUTLET(areaCodeView);

    setStickToView(numberField);
    const bool small = DeviceClass::screen() == DeviceTypes::iphone5;
    // On the smallest screen the question, the number and its hint fit between the header and the
    // raised Continue bar.
    stackView->setSpacing(small ? 24 : 48);
    offsetFromKeyboard = small ? kLoginPhoneSmallKeyboardGap : (ui::Screen::main().bounds().height() / 2 - stackView->frame().size.height) / 2;
    for (const auto& delegate : KovaEventManager::current()->delegates()) {
        delegate->sendScreenName(Json{{"screenName", "Phone authentication screen"}});
    }
    countriesISO3Dictionary = loginPhoneISO3Codes();
}

void LoginPhoneScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock());
        if (page) page->numberField->becomeFirstResponder();
    });
}

void LoginPhoneScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    const double width = std::max(0.0, bounds.width() - 2 * kLoginPhoneMargin);
    const double spacing = stackView->spacing();
    double y = 0;
    auto place = [&](ui::View& part, double x, double partWidth, double height) {
        part.setFrame({x, y, partWidth, height});
        y += height + spacing;
    };
    auto textHeight = [&](const ui::Label& label) {
        return label.isHidden() ? 0.0 : std::ceil(label.sizeThatFits({width, 1e6}).height);
    };
    place(*topLabel, 0, width, textHeight(*topLabel));
    // The line under the title names the number field below it: it starts where the number
    // does, at the right in a right-to-left language.
    const bool rtl = Utilities::isRTL();
    middleLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    place(*middleLabel, 0, width, textHeight(*middleLabel));
    // The code sits at the leading edge of the number's row, mirrored in a right-to-left language.
    const double code = areaCodeView->isHidden() ? 0 : kLoginPhoneAreaCodeWidth;
    const double gap = code > 0 ? kLoginPhoneAreaCodeGap : 0;
    areaCodeView->setFrame({rtl ? width - code : 0, y, code, kLoginPhoneFieldHeight});
    areaCodeText->setFrame({0, 0, code, kLoginPhoneFieldHeight});
    selectCountryButton->setFrame({0, 0, code, kLoginPhoneFieldHeight});
    numberField->setFrame({rtl ? 0 : code + gap, y, width - code - gap, kLoginPhoneFieldHeight});
    y += kLoginPhoneFieldHeight + spacing / 2;
    const double hintHeight = textHeight(*helperTextLabel);
    place(*helperTextLabel, 0, width, hintHeight);
    const double height = std::max(0.0, y - spacing);
    // The content sits about halfway between the screen's middle and the keyboard: measured from
    // the laid-out column, which has no height yet when the view loads. The number is what the
    // keyboard keeps clear, and the hint under it must fit in that gap too, or the raised
    // Continue bar cuts it.
    const double centred = DeviceClass::screen() == DeviceTypes::iphone5
                               ? kLoginPhoneSmallKeyboardGap
                               : (ui::Screen::main().bounds().height() / 2 - height) / 2;
    const double hintRoom = helperTextLabel->isHidden() ? 0 : spacing / 2 + hintHeight + kLoginPhoneHintToBar;
    offsetFromKeyboard = std::max(centred, hintRoom);
    const auto bar = continueViewIfMade();
    const double barHeight = bar ? bar->frame().size.height : 0;
    const double middle = safe.top + (bounds.height() - safe.top - barHeight) / 2 + centerConstraint_;
    stackView->setFrame({kLoginPhoneMargin, middle - height / 2, width, height});
}

void LoginPhoneScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    if (shouldShowCountryCode_) {
        configureAreaCode();
    } else {
        areaCodeView->setHidden(true);
    }
    ThemeBindings::set_text(*topLabel, std::string(WalkThroughScreenLocalization::SecondPage::labelText));
    ThemeBindings::set_textColor(*topLabel, std::string(LoginPhoneThemes::topLabelTextColor));
    ThemeBindings::set_font(*topLabel, std::string(LoginPhoneThemes::topLabelTextFont));
    ThemeBindings::set_text(*middleLabel, std::string(LoginPhoneTexts::numberFieldPlaceholderText));
    ThemeBindings::set_textColor(*middleLabel, std::string(LoginPhoneThemes::middleLabelTextColor));
    ThemeBindings::set_font(*middleLabel, std::string(LoginPhoneThemes::middleLabelTextFont));
    configureNumberField();
    preparePicker();
    ThemeBindings::set_text(*helperTextLabel, std::string(LoginPhoneTexts::numberFieldInfoText));
    ThemeBindings::set_textColor(*helperTextLabel, std::string(LoginPhoneThemes::helperLabelTextColor));
    ThemeBindings::set_font(*helperTextLabel, std::string(LoginPhoneThemes::helperLadelTextFont));
    helperTextLabel->setNumberOfLines(0);
    helperTextLabel->setTextAlignment(ui::TextAlignment::center);
    LabelExtensions::addCharacterSpacing(*helperTextLabel, -0.3);
    ui::setAccessibilityIdentifiers(*this);
    updateNumber();
}

void LoginPhoneScreen::configureAreaCode() {
    areaCodeText->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*areaCodeText, std::string(LoginPhoneThemes::countrySelectionButtonColor));
    ThemeBindings::set_font(*areaCodeText, std::string(LoginPhoneThemes::countrySelectionButtonFont));
    ThemeBindings::set_borderActiveColor(*areaCodeText, std::string(LoginPhoneThemes::numberTextFieldActiveBorderColor));
    ThemeBindings::set_borderInactiveColor(*areaCodeText, std::string(LoginPhoneThemes::numberTextFieldBorderColor));
    areaCodeText->setText(countryCode_);
    selectCountryButton->setBackgroundColor(ui::Color::clear());
    selectCountryButton->setTitle(std::string(), ui::controlStateNormal);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    selectCountryButton->addTarget(
        this,
        [weak](ui::Control&) {
            if (const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock())) page->showCountryPicker();
        },
        ui::touchUpInside);
    selectCountryButton->setAccessibilityIdentifier("countryButton");
    selectCountryButton->setAccessibilityElement(true);
    selectCountryButton->setAccessibilityValue(areaCodeText->text());
}

void LoginPhoneScreen::configureNumberField() {
    auto& field = *numberField;
    field.setDelegate(this);
    ThemeBindings::set_placeholderFont(field, std::string(LoginPhoneThemes::numberTextFieldPlaceholderFont));
    ThemeBindings::set_placeholderColor(field, std::string(LoginPhoneThemes::numberTextFieldPlaceholderColor));
    ThemeBindings::set_textColor(field, std::string(LoginPhoneThemes::countrySelectionButtonColor));
    ThemeBindings::set_font(field, std::string(LoginPhoneThemes::countrySelectionButtonFont));
    ThemeBindings::set_tintColor(field, std::string(keys::theme::WalkThrough::textCursorColor));
    ThemeBindings::set_borderActiveColor(field, std::string(LoginPhoneThemes::numberTextFieldActiveBorderColor));
    ThemeBindings::set_borderInactiveColor(field, std::string(LoginPhoneThemes::numberTextFieldBorderColor));
    ThemeBindings::set_errorFont(field, std::string(LoginPhoneThemes::numberTextFieldErrorFont));
    field.setBackgroundColor(ui::Color::clear());
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setKeyboardType(ui::KeyboardType::numberPad);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    field.addTarget(
        this,
        [weak](ui::Control&) {
            if (const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock())) page->numberFieldDidChange();
        },
        ui::editingChanged);
}

void LoginPhoneScreen::applyCustomization() {
    const auto source = customizationDataSource.lock();
    const auto options = source ? source->customization(*this) : std::nullopt;
    if (!options) return;
    const auto* phone = std::get_if<LoginPhoneScreenCustomization>(&*options);
    if (!phone) return;
    topLabel->setHidden(phone->isTitleLabelHidden);
    middleLabel->setHidden(phone->isInfoTitleHidden);
    helperTextLabel->setHidden(phone->isBottomTextHidden);
    if (phone->isPlaceholderHidden) {
        ThemeBindings::set_placeholder(*numberField, std::nullopt);
        numberField->setPlaceholder(std::string());
        numberField->controller->isFloatingPlaceholderEnabled = false;
    } else {
        ThemeBindings::set_placeholder(*numberField, std::string(LoginPhoneTexts::numberFieldPlaceholderText));
        numberField->controller->isFloatingPlaceholderEnabled = true;
    }
    view().setNeedsLayout();
}

// --- Keyboard ------------------------------------------------------------------------------------

ui::Float LoginPhoneScreen::getConstraintConstant() const {
    const auto accessory = const_cast<LoginPhoneScreen*>(this)->view().inputAccessoryView();
    return centerConstraint_ + (accessory ? accessory->frame().size.height / 2 : 0);
}

void LoginPhoneScreen::setConstraintConstant(ui::Float constant) {
    const auto accessory = view().inputAccessoryView();
    centerConstraint_ = constant - (accessory ? accessory->frame().size.height / 2 : 0);
    view().setNeedsLayout();
}

void LoginPhoneScreen::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    KovaLoginScreen::touchesBegan(touches, event);
    if (numberField->isFirstResponder()) ui::endEditing(view(), true);
}

// --- Input rules ---------------------------------------------------------------------------------

void LoginPhoneScreen::setContinueEnabled(bool enabled) { continueView().setEnabled(enabled); }

bool LoginPhoneScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) {
    const std::string current = field.text();
    const auto from = loginPhoneByteOffset(current, range.location);
    const auto to = loginPhoneByteOffset(current, range.location + range.length);
    const std::string newText = current.substr(0, from) + replacement + current.substr(to);
    const std::string digits = loginPhoneDigits(newText);
    validateNumber(countryCode_ + digits);

    if (&field != numberField.get()) return true;
    if (replacement.empty() || loginPhoneIsBlank(replacement)) return true;
    if (loginPhoneUtf16Length(replacement) == 1) {
        if (range.location >= kMaxTypedLength) {
            validateNumber(field.text());
            return false;
        }
        field.setText(digits);
        field.sendActionsForControlEvents(ui::editingChanged);
        field.setNeedsLayout();
        return false;
    }
    // A paste or the system's auto-fill: a whole number splits into code and national number.
    if (const auto parsed = parse(replacement)) {
        field.setText(std::to_string(parsed->nationalNumber));
        field.sendActionsForControlEvents(ui::editingChanged);
        if (shouldShowCountryCode_) selectCountryWith(std::to_string(parsed->countryCode));
        setContinueEnabled(true);
        return false;
    }
    field.setText(digits);
    field.sendActionsForControlEvents(ui::editingChanged);
    setContinueEnabled(false);
    return false;
}

bool LoginPhoneScreen::textFieldShouldReturn(ui::TextField& /*field*/) { return true; }

void LoginPhoneScreen::numberFieldDidChange() { addSpaceAfterPrefixOfPhoneNumber(); }

void LoginPhoneScreen::addSpaceAfterPrefixOfPhoneNumber() {
    const std::string text = numberField->text();
    if (text.empty()) return;
    const std::size_t position = text.front() == '0' ? 2 : 1;
    if (position >= loginPhoneUtf16Length(text)) return;
    ui::AttributedString spaced(text);
    ui::TextAttributes kern;
    kern.kern = kLoginPhonePrefixKern;
    spaced.addAttributes(kern, {position, 1});
    numberField->setAttributedText(spaced);
}

void LoginPhoneScreen::validateNumber(const std::string& number) { setContinueEnabled(parse(number).has_value()); }

void LoginPhoneScreen::updateNumber() {
    const auto auth = loginPhoneAuthManager();
    if (!auth) return;
    const auto& form = auth->registrationData();
    // Nothing entered before: nothing to restore and nothing to check.
    if (!form.is_object() || !form.contains("phoneNumber")) return;
    const auto& saved = form["phoneNumber"];
    phoneNumber = saved.is_string() ? std::optional<std::string>(saved.get<std::string>()) : std::nullopt;
    if (phoneNumber && phoneNumber->empty()) return;
    validatePhone(phoneNumber.value_or(std::string()));
}

void LoginPhoneScreen::validatePhone(const std::string& number) {
    const auto parsed = parse(number);
    if (!parsed) {
        validateNumber(countryCode_ + numberField->text());
        return;
    }
    const std::string code = std::to_string(parsed->countryCode);
    const std::string national = std::to_string(parsed->nationalNumber);
    if (areaCodeText->text() == code || numberField->text() == national) return;
    areaCodeText->setText("+" + code);
    numberField->setText(national);
    numberField->sendActionsForControlEvents(ui::editingChanged);
    validateNumber(countryCode_ + numberField->text());
}

void LoginPhoneScreen::selectCountryWith(const std::string& code) {
    countryCode_ = code.find('+') == std::string::npos ? "+" + code : code;
    areaCodeText->setText(countryCode_);
    selectCountryButton->setAccessibilityValue(countryCode_);
}

void LoginPhoneScreen::selectCountry(const std::string& formattedCountryCode,
                                     const std::optional<std::string>& countryISO2) {
    areaCodeText->setText(formattedCountryCode);
    if (countryISO2) {
        std::string region = *countryISO2;
        std::transform(region.begin(), region.end(), region.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // The code is stored and synchronised as it is: never padded, and an unknown country
        // leaves the earlier one rather than a blank.
        if (const auto it = countriesISO3Dictionary.find(region); it != countriesISO3Dictionary.end()) {
            countryISO3_ = it->second;
        }
    }
    countryCode_ = formattedCountryCode;
    selectCountryButton->setAccessibilityValue(countryCode_);
    validateNumber(countryCode_ + loginPhoneDigits(numberField->text()));
}

void LoginPhoneScreen::preparePicker() {
    // The list of countries takes the phone numbers' data and ICU's names, costly to load the
    // first time: it is made on another thread, and the picker in a turn of its own once the
    // page is up, at the page's size.
    const auto language = Constants::userPreferredLanguageCode();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([weak, language] {
        (void)CountriesPopUp::countriesIn(language);
        dispatch::DispatchQueue::main().async([weak] {
            const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock());
            if (page && !page->countriesSelectionPopup) page->configurePicker();
        });
    });
}

void LoginPhoneScreen::configurePicker() {
    const auto bounds = view().bounds();
    countriesSelectionPopup =
        std::make_shared<CountriesPopUp>(ui::Rect{0, bounds.height(), bounds.width(), bounds.height()}, true);
    countriesSelectionPopup->delegate = std::dynamic_pointer_cast<LoginPhoneScreen>(shared_from_this());
    popupViewController->view().addSubview(countriesSelectionPopup);
}

void LoginPhoneScreen::dockContinueView(bool docked) {
    const auto root = viewWithContinueView();
    if (!root) return;
    root->bottomView = docked ? continueView().shared_from_this() : nullptr;
    root->isShowingInputAccesoryView = docked;
    if (docked) root->resignFirstResponder();
    root->reloadInputViews();
}

void LoginPhoneScreen::showCountryPicker() {
    // Asked for before it was made: made now.
    if (!countriesSelectionPopup) {
        configurePicker();
    } else if (countriesSelectionPopup->frame().size.width != view().bounds().width()) {
        // Made before the page had its size: made again at the page's size, just below it.
        countriesSelectionPopup->removeFromSuperview();
        configurePicker();
    }
    countriesSelectionPopup->isShow = true;
    dockContinueView(false);
    view().setUserInteractionEnabled(false);
    numberField->resignFirstResponder();
    popupViewController->view().bringSubviewToFront(countriesSelectionPopup.get());
    popupViewController->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    present(popupViewController, true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(
        0.25, 0.4, 0,
        [weak] {
            const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock());
            if (!page) return;
            auto frame = page->countriesSelectionPopup->frame();
            frame.origin.y = ui::Application::shared().statusBarFrame().origin.y;
            page->countriesSelectionPopup->setFrame(frame);
        },
        [weak](bool) {
            if (const auto page = weak.lock()) page->view().setUserInteractionEnabled(true);
        });
}

void LoginPhoneScreen::select(const Country& country) {
    selectCountry(country.formattedCountryCode, country.countryISO2);
    closeCountryPicker();
}

void LoginPhoneScreen::closeCountryPicker() {
    ui::endEditing(view(), true);
    if (countriesSelectionPopup) countriesSelectionPopup->isShow = false;
    dockContinueView(true);
    // The picker closes twice on a choice (the choice, then its own dismissal): the second
    // close finds nothing presented and leaves the page as it is.
    if (!popupViewController->presentingViewController()) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    popupViewController->dismiss(false, [weak] {
        ui::View::animate(
            0.25, 0.4, ui::animationCurveEaseIn,
            [weak] {
                const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock());
                if (page && page->numberField->isFirstResponder()) ui::endEditing(page->view(), true);
            },
            [weak](bool) {
                const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock());
                if (page) page->numberField->becomeFirstResponder();
            });
    });
}

// --- Continue and back ---------------------------------------------------------------------------

void LoginPhoneScreen::continueViewDidTouch() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {numberField.get()}, false, 0.25, [weak] {
        if (const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock())) page->sendPhoneNumber();
    });
}

void LoginPhoneScreen::sendPhoneNumber() {
    const std::string typed = numberField->text();
    const auto length = loginPhoneUtf16Length(typed);
    if (length > kMaxSentLength || length < kMinSentLength) {
        showAlert();
        return;
    }
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!auth) return;
    const auto button = continueView().continueButton();
    if (button) button->dotsStartAnimation();
    Manager::saveNumber(typed, countryCode_, countryISO3_);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto page = [weak] { return std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock()); };
    smsRequest_ = auth->sendSMSCode()
                      .observeOn(rx::QueueScheduler::main())
                      .start(rx::Observer<rx::Unit, KovaError>({
                          .failed = [page](const KovaError& error) {
                              if (const auto self = page()) self->codeRequestFailed(error);
                          },
                          .completed =
                              [page] {
                                  const auto self = page();
                                  if (!self) return;
                                  self->reportPhoneAuthStatusEvent(true);
                                  self->saveNumber();
                                  if (const auto container = self->delegate.lock()) container->nextScreen(*self, {});
                              },
                          // A request that got no answer ends interrupted: the same failure.
                          .interrupted = [page] {
                              if (const auto self = page()) self->codeRequestFailed(noAnswerError());
                          },
                      }));
}

void LoginPhoneScreen::codeRequestFailed(const KovaError& error) {
    AlertUtil::showError(error.title.value_or(std::string()), error.message);
    reportPhoneAuthStatusEvent(false);
    if (const auto& dots = continueView().continueButton()) dots->dotsStopAnimation();
}

void LoginPhoneScreen::showAlert() {
    auto alert = ui::AlertController::make(
        std::string(), ResourceManager::shared().LocalizedStringBy(keys::text::PhoneNumberAlert::phoneNumberAlertMessage),
        ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(
        ResourceManager::shared().LocalizedStringBy(keys::text::PhoneNumberAlert::phoneNumberAlertOk),
        ui::AlertAction::Style::defaultStyle));
    present(alert, true);
}

void LoginPhoneScreen::saveNumber() {
    const auto auth = loginPhoneAuthManager();
    if (!auth) return;
    // The number as the settings hold it: the national number without its trunk "0".
    std::string local = numberField->text();
    if (!local.empty() && local.front() == '0') local.erase(0, 1);
    const std::string full = countryCode_ + local;
    auth->setPhoneNumber(Manager::phoneNumberE164(full, Manager::defaultPhoneRegion())
                             .value_or("+" + loginPhoneDigits(full)));
}

void LoginPhoneScreen::backButtonDidPressed() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {numberField.get()}, false, 0.25, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginPhoneScreen>(weak.lock());
        if (!page) return;
        page->saveNumber();
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

void LoginPhoneScreen::reportPhoneAuthStatusEvent(bool success) {
    const PhoneAuthStatusEvent event(success ? PhoneAuthStatusEvent::Status::success : PhoneAuthStatusEvent::Status::fail,
                                     KovaEventInfo::make(AnalyticsEvent::Screen::phoneAuthentication));
    for (const auto& delegate : KovaEventManager::current()->delegates()) delegate->sendEvent(event);
}

}  // namespace kartova
