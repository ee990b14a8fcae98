#include "kartova/signin/RegistrationPersonalDataScreen.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/ThemeKeysRegistration.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/RegistrationRules.hpp"
#include "kartova/signin/RegistrationSteps.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using PersonalDataTexts = keys::text::RegistrationPersonalData;
const std::string kPersonalTheme = "Login.WalkThroughScreen.RegistrationPersonalData.";
constexpr double kPersonalMargin = 24;
constexpr double kPersonalFieldHeight = 56;
constexpr int kPersonalShakes = 4;
constexpr double kPersonalKeyboardDelay = 0.25;

RegistrationSteps::FieldTheme personalFieldTheme(const std::string& text, const std::string& look) {
    return {kPersonalTheme + text + "TextColor",        kPersonalTheme + text + "TextFont",
            kPersonalTheme + look + "PlaceholderColor", kPersonalTheme + look + "PlaceholderFont",
            kPersonalTheme + look + "ErrorFont",        kPersonalTheme + look + "ActiveBorderColor",
            kPersonalTheme + look + "InactiveBorderColor"};
}

}  // namespace

void RegistrationPersonalDataScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    firstNameField = MaterialDesignTextField::make();
    familyNameField = MaterialDesignTextField::make();
    passportIDField = MaterialDesignTextField::make();
    // The identity number is not asked for on this page.
    passportIDField->setHidden(true);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{topLabel, middleLabel, firstNameField,
                                                                   familyNameField, passportIDField}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(middleLabel);
    KARTOVA_OUTLET(firstNameField);
    KARTOVA_OUTLET(familyNameField);
    KARTOVA_OUTLET(passportIDField);
    KARTOVA_OUTLET(stackView);
    stackSpacing_ = useRoomySpacing();
}

void RegistrationPersonalDataScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    for (auto& [label, text, look] : {std::tuple{topLabel.get(), PersonalDataTexts::titleText, "Title"},
                                      std::tuple{middleLabel.get(), PersonalDataTexts::registrationPhaseText, "RegistrationPhase"}}) {
        ThemeBindings::set_text(*label, std::string(text));
        ThemeBindings::set_textColor(*label, kPersonalTheme + look + "TextColor");
        ThemeBindings::set_font(*label, kPersonalTheme + look + "TextFont");
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    RegistrationSteps::styleField(*firstNameField, personalFieldTheme("FirstName", "FirstName"),
                                  PersonalDataTexts::firstNamePlaceholderText);
    RegistrationSteps::styleField(*familyNameField, personalFieldTheme("LastName", "LastName"),
                                  PersonalDataTexts::familyNamePlaceholderText);
    RegistrationSteps::styleField(*passportIDField, personalFieldTheme("PassportID", "PassportID"),
                                  PersonalDataTexts::PassportIDPlaceholderText);
    passportIDField->setKeyboardType(ui::KeyboardType::numberPad);
    int index = 0;
    textFields.clear();
    for (const auto& field : {firstNameField, familyNameField, passportIDField}) {
        field->setDelegate(this);
        field->setTag(1000 + index++);
        field->setReturnKeyType(ui::ReturnKeyType::next);
        ThemeBindings::set_tintColor(*field, std::string(keys::theme::KovaPopup::textCursorColor));
        if (!field->isHidden()) textFields.push_back(field);
    }
    if (!textFields.empty()) textFields.back()->setReturnKeyType(ui::ReturnKeyType::done);
    checkForData();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void RegistrationPersonalDataScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    const auto profile = auth ? auth->profile() : std::nullopt;
    if (!profile) return;
    const auto text = [&](const char* key) {
        const auto it = profile->find(key);
        return it != profile->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    firstNameField->setText(text("firstName"));
    familyNameField->setText(text("lastName"));
    // This page's own flags: a name restored from an earlier visit is judged again here.
    continueView().setEnabled(validateFirstName(false) && validateFamilyName(false));
}

void RegistrationPersonalDataScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const double width = std::max(0.0, view().bounds().width() - 2 * kPersonalMargin);
    const double field = kPersonalFieldHeight + MaterialDesignTextField::kErrorLineHeight;
    RegistrationSteps::layoutColumn(view(), *stackView,
                                    {{topLabel.get(), RegistrationSteps::textHeight(*topLabel, width)},
                                     {middleLabel.get(), RegistrationSteps::textHeight(*middleLabel, width)},
                                     {firstNameField.get(), field},
                                     {familyNameField.get(), field},
                                     {passportIDField.get(), field}},
                                    stackSpacing_ / 2, kPersonalMargin, centerConstraint_);
}

void RegistrationPersonalDataScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    if (!needsBecomeFirstResponder) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0.3, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationPersonalDataScreen>(weak.lock());
        if (page && page->firstNameField->text().empty()) page->firstNameField->becomeFirstResponder();
    });
}

std::vector<ui::Responder*> RegistrationPersonalDataScreen::formResponders() const {
    std::vector<ui::Responder*> out;
    for (const auto& field : textFields) out.push_back(field.get());
    return out;
}

// --- Checks --------------------------------------------------------------------------------------

bool RegistrationPersonalDataScreen::validateName(MaterialDesignTextField& field, bool& flag, const char* errorKey,
                                                  bool showError) {
    flag = RegistrationRules::nameIsValid(field.text());
    if (!flag && showError) {
        const char* key = field.text().empty() ? EditUserPopupLocalized::emptyErrorText : errorKey;
        field.showError(ResourceManager::shared().LocalizedStringBy(key));
    }
    return flag;
}

bool RegistrationPersonalDataScreen::validateFirstName(bool showError) {
    return validateName(*firstNameField, isFirstNameValid_, PersonalDataTexts::firstNameErrorText, showError);
}

bool RegistrationPersonalDataScreen::validateFamilyName(bool showError) {
    return validateName(*familyNameField, isFamilyNameValid_, PersonalDataTexts::familyNameErrorText, showError);
}

bool RegistrationPersonalDataScreen::validatePassportID(bool showError) {
    isPassportIDValid_ = RegistrationRules::identityNumberIsValid(passportIDField->text());
    if (!isPassportIDValid_ && showError) {
        const char* key = passportIDField->text().empty() ? EditUserPopupLocalized::emptyErrorText
                                                          : PersonalDataTexts::PassportIDErrorText;
        passportIDField->showError(ResourceManager::shared().LocalizedStringBy(key));
    }
    return isPassportIDValid_;
}

bool RegistrationPersonalDataScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                            const std::string& replacement) {
    // The page applies the change itself, then judges the text as the shopper sees it.
    field.setText(ui::replacingRange(field.text(), range, replacement));
    if (&field == passportIDField.get()) validatePassportID(false);
    continueView().setEnabled(validateFirstName(false) && validateFamilyName(false));
    return false;
}

bool RegistrationPersonalDataScreen::textFieldShouldReturn(ui::TextField& field) {
    if (&field == firstNameField.get()) {
        if (!validateFirstName(true)) return false;
        firstNameField->hideError();
        familyNameField->becomeFirstResponder();
        return true;
    }
    if (&field == familyNameField.get() || &field == passportIDField.get()) {
        const bool valid = &field == familyNameField.get() ? validateFamilyName(true) : validatePassportID(true);
        if (!valid) return false;
        static_cast<MaterialDesignTextField&>(field).hideError();
        field.resignFirstResponder();
        if (validateFirstName(false) && validateFamilyName(false)) goNext();
        return true;
    }
    return true;
}

void RegistrationPersonalDataScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    bool valid = true;
    if (&field == firstNameField.get()) valid = validateFirstName(true);
    if (&field == familyNameField.get()) valid = validateFamilyName(true);
    if (&field == passportIDField.get()) valid = validatePassportID(true);
    if (valid) static_cast<MaterialDesignTextField&>(field).hideError();
    continueView().setEnabled(validateFirstName(false) && validateFamilyName(false));
}

// --- Leaving ------------------------------------------------------------------------------------

void RegistrationPersonalDataScreen::continueViewDidTouch() { goNext(); }

void RegistrationPersonalDataScreen::goNext() {
    // Both run, so both fields show their errors at once.
    const bool first = validateFirstName(true);
    const bool family = validateFamilyName(true);
    if (!first) ViewAnimations::shakeFor(*firstNameField, kPersonalShakes);
    if (!family) ViewAnimations::shakeFor(*familyNameField, kPersonalShakes);
    if (!first || !family) return;
    if (const auto auth = CustomizationLayer::current()->authManager()) {
        auth->setFirstName(RegistrationRules::storedName(firstNameField->text()),
                           RegistrationRules::storedName(familyNameField->text()));
        // A valid identity number goes with the registration; the sign-up sends the profile.
        if (!passportIDField->isHidden() && validatePassportID(false)) {
            if (auto profile = auth->profile()) {
                (*profile)["membership"] = RegistrationRules::storedIdentityNumber(passportIDField->text());
                auth->setProfile(std::move(profile));
            }
        }
    }
    if (const auto& dots = continueView().continueButton()) dots->dotsStartAnimation();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kPersonalKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationPersonalDataScreen>(weak.lock());
        if (!page) return;
        if (const auto& dots = page->continueView().continueButton()) dots->dotsStopAnimation();
        if (const auto container = page->delegate.lock()) container->nextScreen(*page, {});
    });
}

void RegistrationPersonalDataScreen::backButtonDidPressed() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kPersonalKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationPersonalDataScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

LoginScreenData RegistrationPersonalDataScreen::fetchDataForPreviousScreen() {
    return {{LoginScreenDataKeys::enableBackButton, true}};
}

}  // namespace kartova
