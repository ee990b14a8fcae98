#include "kartova/signin/RegistrationCombinedScreen.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/slots/LoginScreens.hpp"
#include "kartova/signin/RegistrationRules.hpp"
#include "kartova/signin/RegistrationSteps.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/views/ScrollView.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace kartova {
namespace {

using CombinedTexts = keys::text::RegistationCombined;
using CombinedThemes = WalkThroughScreenThemes::RegistrationCombined;
using PersonalTexts = keys::text::RegistrationPersonalData;
constexpr double kCombinedMargin = 24;
constexpr double kCombinedFieldHeight = 56;
constexpr double kCombinedBoxHeight = 40;
constexpr double kCombinedEyeSize = 32;
constexpr double kCombinedBottomInset = 68;
constexpr int kCombinedShakes = 4;
constexpr double kCombinedKeyboardDelay = 0.25;

std::string combinedText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void RegistrationCombinedScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    scrollView = ui::View::make<ui::ScrollView>();
    scrollView->setDelegate(this);
    stackView = ui::View::make<ui::View>();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    firstNameField = MaterialDesignTextField::make();
    familyNameField = MaterialDesignTextField::make();
    passwordField = MaterialDesignTextField::make();
    passportIDField = MaterialDesignTextField::make();
    bottomLabel = ui::View::make<ui::Label>();
    agreementButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    membershipButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    secureInputButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
             topLabel, middleLabel, firstNameField, familyNameField, passwordField, secureInputButton, membershipButton,
             passportIDField, agreementButton, bottomLabel}) {
        stackView->addSubview(part);
    }
    scrollView->addSubview(stackView);
    view().addSubview(scrollView);
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(middleLabel);
    KARTOVA_OUTLET(firstNameField);
    KARTOVA_OUTLET(familyNameField);
    KARTOVA_OUTLET(passwordField);
    KARTOVA_OUTLET(passportIDField);
    KARTOVA_OUTLET(bottomLabel);
    KARTOVA_OUTLET(agreementButton);
    KARTOVA_OUTLET(membershipButton);
    KARTOVA_OUTLET(secureInputButton);
    KARTOVA_OUTLET(scrollView);
    offsetFromKeyboard = DeviceClass::screen() == DeviceTypes::iphone5 ? 32 : 64;
}

void RegistrationCombinedScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    for (auto& [label, element, text] : {std::tuple{topLabel.get(), CombinedThemes::topLabel, CombinedTexts::topLabelText},
                                         std::tuple{middleLabel.get(), CombinedThemes::middleLabel, CombinedTexts::middleLabelText},
                                         std::tuple{bottomLabel.get(), CombinedThemes::bottomLabel, CombinedTexts::bottomLabelText}}) {
        ElementCustomization::setCustomization(*label, element);
        ThemeBindings::set_text(*label, std::string(text));
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    for (auto& [field, element, placeholder] :
         {std::tuple{firstNameField.get(), CombinedThemes::firstNameTextField, CombinedTexts::firstNamePlaceholder},
          std::tuple{familyNameField.get(), CombinedThemes::familyNameTextField, CombinedTexts::lastNamePlaceholder},
          std::tuple{passwordField.get(), CombinedThemes::passwordTextField, CombinedTexts::passwordPlaceholder},
          std::tuple{passportIDField.get(), CombinedThemes::passportIdTextField, CombinedTexts::passportIdPlaceholder}}) {
        ElementCustomization::setCustomization(*field, element);
        field->setPlaceholder(combinedText(placeholder));
        field->setBackgroundColor(ui::Color::clear());
        field->setTextAlignment(ui::TextAlignment::natural);
        field->setDelegate(this);
        ThemeBindings::set_tintColor(*field, std::string(keys::theme::KovaPopup::textCursorColor));
    }
    passwordField->setKeyboardType(ui::KeyboardType::asciiCapable);
    passwordField->setSecureTextEntry(true);
    passportIDField->setKeyboardType(ui::KeyboardType::numberPad);
    passportIDField->setHidden(true);
    int tag = 1000;
    for (const auto& field : textFields()) field->setTag(tag++);
    for (auto& [button, element, text] : {std::tuple{agreementButton.get(), CombinedThemes::agreementButtonLabel, CombinedTexts::agreementButtonText},
                                          std::tuple{membershipButton.get(), CombinedThemes::membershipButtonLabel,
                                                     CombinedTexts::membershipButtonText}}) {
        ElementCustomization::setCustomization(*button, element, ui::controlStateNormal);
        ThemeBindings::_setTitle(*button, std::string(text), ui::controlStateNormal);
        button->titleLabel().setNumberOfLines(0);
        button->titleLabel().setAdjustsFontSizeToFitWidth(true);
        if (auto unticked = ResourceManager::shared().UIImageBy(CombinedThemes::uncheckedBox, false)) {
            button->setImage(unticked, ui::controlStateNormal);
        }
        if (auto ticked = ResourceManager::shared().UIImageBy(CombinedThemes::checkedBox, false)) {
            button->setImage(ticked, ui::controlStateSelected);
        }
        SignInPageParts::styleTickBox(*button);
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto action = [weak](void (RegistrationCombinedScreen::*run)()) {
        return [weak, run](ui::Control&) {
            if (const auto page = std::dynamic_pointer_cast<RegistrationCombinedScreen>(weak.lock())) ((*page).*run)();
        };
    };
    agreementButton->addTarget(this, action(&RegistrationCombinedScreen::tapAgree), ui::touchUpInside);
    membershipButton->addTarget(this, action(&RegistrationCombinedScreen::tapMembership), ui::touchUpInside);
    setupSecureInputButton(passwordField, CombinedThemes::passwordSecureInput, CombinedThemes::passwordInSecureInput);
    checkForData();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void RegistrationCombinedScreen::applyCustomization() {
    const auto source = customizationDataSource.lock();
    const auto options = source ? source->customization(*this) : std::nullopt;
    const auto* page = options ? std::get_if<RegistrationCombinedScreenCustomization>(&*options) : nullptr;
    if (!page) return;
    topLabel->setHidden(page->isTitleLabelHidden);
    middleLabel->setHidden(page->isInfoTitleLabelHidden);
    view().setNeedsLayout();
}

void RegistrationCombinedScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    const auto profile = auth ? auth->profile() : std::nullopt;
    if (profile) {
        const auto text = [&](const char* key) {
            const auto it = profile->find(key);
            return it != profile->end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        firstNameField->setText(text("firstName"));
        familyNameField->setText(text("lastName"));
    }
    // Judged here, on this page's own flags.
    for (const auto& field : textFields()) validate(*field, false);
    updateContinueState();
}

std::vector<std::shared_ptr<MaterialDesignTextField>> RegistrationCombinedScreen::textFields() const {
    std::vector<std::shared_ptr<MaterialDesignTextField>> visible;
    for (const auto& field : {firstNameField, familyNameField, passwordField, passportIDField}) {
        if (field && !field->isHidden()) visible.push_back(field);
    }
    return visible;
}

std::vector<ui::Responder*> RegistrationCombinedScreen::responders() const {
    std::vector<ui::Responder*> out;
    for (const auto& field : textFields()) out.push_back(field.get());
    return out;
}

void RegistrationCombinedScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    scrollView->setFrame({0, safe.top, bounds.width(), std::max(0.0, bounds.height() - safe.top)});
    const double width = std::max(0.0, bounds.width() - 2 * kCombinedMargin);
    const double field = kCombinedFieldHeight + MaterialDesignTextField::kErrorLineHeight;
    std::vector<std::pair<ui::View*, double>> parts{{topLabel.get(), RegistrationSteps::textHeight(*topLabel, width)},
                                                    {middleLabel.get(), RegistrationSteps::textHeight(*middleLabel, width)},
                                                    {firstNameField.get(), field},
                                                    {familyNameField.get(), field},
                                                    {passwordField.get(), field},
                                                    {membershipButton.get(), kCombinedBoxHeight},
                                                    {passportIDField.get(), field},
                                                    {agreementButton.get(), kCombinedBoxHeight},
                                                    {bottomLabel.get(), RegistrationSteps::textHeight(*bottomLabel, width)}};
    double y = 16;
    for (const auto& [part, height] : parts) {
        if (part->isHidden()) continue;
        part->setFrame({0, y, width, height});
        y += height + 12;
    }
    const auto frame = passwordField->frame();
    const bool rtl = Utilities::isRTL();
    secureInputButton->setFrame({rtl ? frame.minX() : frame.maxX() - kCombinedEyeSize,
                                 frame.minY() + (kCombinedFieldHeight - kCombinedEyeSize) / 2, kCombinedEyeSize,
                                 kCombinedEyeSize});
    stackView->setFrame({kCombinedMargin, 0, width, y});
    scrollView->setContentSize({bounds.width(), y});
    scrollView->setContentInset({0, 0, kCombinedBottomInset, 0});
}

void RegistrationCombinedScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0.3, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationCombinedScreen>(weak.lock());
        if (page && page->firstNameField->text().empty()) page->firstNameField->becomeFirstResponder();
    });
}

// The page moves its scrolled form itself.
RegistrationCombinedScreen::RegistrationCombinedScreen() : KovaLoginFormScreen(KeyboardLift::asGiven) {}

RegistrationCombinedScreen::~RegistrationCombinedScreen() {
    if (scrollView && scrollView->delegate() == this) scrollView->setDelegate(nullptr);
}

ui::Float RegistrationCombinedScreen::halfAccessoryHeight() const {
    const auto accessory = const_cast<RegistrationCombinedScreen*>(this)->view().inputAccessoryView();
    return accessory ? accessory->frame().size.height / 2 : 0;
}

void RegistrationCombinedScreen::setConstraintConstant(ui::Float constant) {
    keptConstant_ = constant;
    formDragged_ = false;
    scrollView->setContentOffset({0, -(constant + halfAccessoryHeight())}, true);
    scrollView->setContentInset({0, 0, kCombinedBottomInset, 0});
}

ui::Float RegistrationCombinedScreen::getConstraintConstant() const {
    // Where the handling put the form (or is still moving it): its own constant, so that each
    // keystroke's new centring starts from it. After a drag: the constant of where the form is.
    if (!formDragged_) return keptConstant_;
    return -(scrollView->contentOffset().y + halfAccessoryHeight());
}

void RegistrationCombinedScreen::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    KovaLoginScreen::touchesBegan(touches, event);
    closeKeyboardFromTouch();
}

void RegistrationCombinedScreen::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    KovaLoginScreen::touchesMoved(touches, event);
    closeKeyboardFromTouch();
}

void RegistrationCombinedScreen::scrollViewWillBeginDragging(ui::ScrollView&) {
    formDragged_ = true;
    closeKeyboardFromTouch();
}

void RegistrationCombinedScreen::closeKeyboardFromTouch() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), responders(), false, kCombinedKeyboardDelay, [weak] {
        if (const auto page = std::dynamic_pointer_cast<KovaLoginScreen>(weak.lock())) RegistrationSteps::dockContinueBar(*page);
    });
}

// --- Checks --------------------------------------------------------------------------------------

bool& RegistrationCombinedScreen::flagOf(const MaterialDesignTextField& field) {
    if (&field == firstNameField.get()) return firstNameValid_;
    if (&field == familyNameField.get()) return familyNameValid_;
    if (&field == passwordField.get()) return passwordValid_;
    if (&field == passportIDField.get()) return passportValid_;
    return otherValid_;
}

bool RegistrationCombinedScreen::validate(MaterialDesignTextField& field, bool showError) {
    const std::string text = field.text();
    bool valid = false;
    std::string error;
    if (&field == firstNameField.get() || &field == familyNameField.get()) {
        valid = RegistrationRules::nameIsValid(text);
        error = combinedText(&field == firstNameField.get() ? PersonalTexts::firstNameErrorText
                                                             : PersonalTexts::familyNameErrorText);
    } else if (&field == passwordField.get()) {
        valid = RegistrationRules::strongPasswordIsValid(text);
        // The hint names the same minimum the rule counts.
        error = RegistrationRules::passwordHint();
    } else if (&field == passportIDField.get()) {
        valid = RegistrationRules::identityNumberIsValid(text);
        error = combinedText(PersonalTexts::PassportIDErrorText);
    }
    flagOf(field) = valid;
    if (!valid && showError) field.showError(text.empty() ? combinedText(EditUserPopupLocalized::emptyErrorText) : error);
    return valid;
}

bool RegistrationCombinedScreen::isComplete() const {
    const bool membership = membershipButton->isSelected();
    return firstNameValid_ && familyNameValid_ && passwordValid_ && (!membership || passportValid_);
}

void RegistrationCombinedScreen::updateContinueState() { continueView().setEnabled(!signingUp_ && isComplete()); }

bool RegistrationCombinedScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                        const std::string& replacement) {
    const bool passwordHadText = !passwordField->text().empty();
    field.setText(ui::replacingRange(field.text(), range, replacement));
    auto& material = static_cast<MaterialDesignTextField&>(field);
    material.hideError();
    validate(material, false);
    if (&field == passwordField.get()) {
        const bool visible = passwordHadText && !passwordField->text().empty();
        secureInputButton->setAlpha(visible ? 1 : 0);
        secureInputButton->setUserInteractionEnabled(visible);
    }
    updateContinueState();
    return false;
}

bool RegistrationCombinedScreen::textFieldShouldReturn(ui::TextField& field) {
    auto& material = static_cast<MaterialDesignTextField&>(field);
    if (&field == passwordField.get() && !passwordField->isSecureTextEntry()) toggleSecureInput();
    if (!validate(material, true)) return true;
    material.hideError();
    const auto fields = textFields();
    const auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& each) { return each.get() == &field; });
    if (at == fields.end() || at + 1 == fields.end()) {
        field.resignFirstResponder();
        if (isComplete()) goNext();
    } else {
        (*(at + 1))->becomeFirstResponder();
    }
    return true;
}

void RegistrationCombinedScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    auto& material = static_cast<MaterialDesignTextField&>(field);
    if (validate(material, true)) material.hideError();
    for (const auto& other : textFields()) {
        if (other.get() != &field) validate(*other, false);
    }
    if (&field == passwordField.get()) {
        if (!passwordField->isSecureTextEntry()) toggleSecureInput();
        secureInputButton->setAlpha(0);
        secureInputButton->setUserInteractionEnabled(false);
    }
    updateContinueState();
}

void RegistrationCombinedScreen::tapMembership() {
    membershipButton->setSelected(!membershipButton->isSelected());
    const bool ticked = membershipButton->isSelected();
    passportIDField->setHidden(!ticked);
    int tag = 1000;
    for (const auto& field : textFields()) field->setTag(tag++);
    view().setNeedsLayout();
    if (ticked) {
        passportIDField->becomeFirstResponder();
    } else if (passportIDField->isFirstResponder()) {
        passportIDField->resignFirstResponder();
    }
    updateContinueState();
}

void RegistrationCombinedScreen::tapAgree() {
    agreementButton->setSelected(!agreementButton->isSelected());
    if (!agreementButton->isSelected()) return;
    if (const auto auth = CustomizationLayer::current()->authManager()) auth->setSubscriptions();
}

// --- Sign-up -------------------------------------------------------------------------------------

void RegistrationCombinedScreen::continueViewDidTouch() { goNext(); }

void RegistrationCombinedScreen::goNext() {
    if (signingUp_) return;
    // The bar's state may come from texts changed since: every field is judged again here.
    bool complete = true;
    for (const auto& field : textFields()) {
        if (!validate(*field, true)) {
            ViewAnimations::shakeFor(*field, kCombinedShakes);
            complete = false;
        }
    }
    if (!complete || !isComplete()) {
        updateContinueState();
        return;
    }
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth) return;
    const std::string membership =
        membershipButton->isSelected() ? RegistrationRules::storedIdentityNumber(passportIDField->text()) : std::string();
    auth->setPassword(passwordField->text(), RegistrationRules::storedName(firstNameField->text()),
                      RegistrationRules::storedName(familyNameField->text()), membership);
    setSigningUp(true);
    RegistrationSteps::signUp(
        *this,
        [](KovaLoginScreen& screen) {
            const auto manager = CustomizationLayer::current()->authManager();
            if (manager) manager->setRegistrationData(Json::object());
            if (const auto account = manager ? manager->registeredAccountWithoutToken() : std::nullopt) {
                // The account exists but holds no session yet: the shopper signs in with it on
                // the password page, which shows the address from the form.
                manager->setRegistrationData(Json{{"email", *account}});
                auto& page = static_cast<RegistrationCombinedScreen&>(screen);
                page.setSigningUp(false);
                if (const auto container = page.delegate.lock()) {
                    container->nextScreen(page, {{LoginScreenDataKeys::segueNumber, std::int64_t{0}}});
                }
                return;
            }
            RegistrationSteps::launchAsRegistered(screen, [](KovaLoginScreen& done) {
                static_cast<RegistrationCombinedScreen&>(done).setSigningUp(false);
            });
        },
        [](KovaLoginScreen& screen) { static_cast<RegistrationCombinedScreen&>(screen).setSigningUp(false); });
}

void RegistrationCombinedScreen::setSigningUp(bool busy) {
    signingUp_ = busy;
    showPageWaiting(busy);
    updateContinueState();
    if (!busy) RegistrationSteps::dockContinueBar(*this);
}

void RegistrationCombinedScreen::backButtonDidPressed() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), responders(), false, kCombinedKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationCombinedScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

LoginScreenData RegistrationCombinedScreen::fetchDataForPreviousScreen() {
    return {{LoginScreenDataKeys::enableBackButton, true}};
}

}  // namespace kartova
