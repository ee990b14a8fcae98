#include "kartova/profile/ChangePasswordViewController.hpp"

#include "foundation/Log.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace kartova {
namespace {

using PasswordTheme = ProfileControllerTheme::ChangePassword;
using PasswordTexts = keys::text::Profile::ChangePassword;

constexpr ui::Float kPanelMargin = 20;
constexpr ui::Float kInset = 20;
constexpr ui::Float kTitleHeight = 28;
constexpr ui::Float kPasswordFieldHeight = 44;
constexpr ui::Float kEyeSide = 32;
constexpr ui::Float kButtonHeight = 44;
constexpr ui::Float kPasswordGap = 14;
constexpr double kEyeFade = 0.3;

std::string localizedText(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }

/// Equal as texts: canonically equivalent spellings (a precomposed letter and its decomposed
/// form) are the same password.
bool canonicallyEqual(const std::string& a, const std::string& b) {
    if (a == b) return true;
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    const auto left = nfc->normalize(icu::UnicodeString::fromUTF8(a), status);
    const auto right = nfc->normalize(icu::UnicodeString::fromUTF8(b), status);
    return U_SUCCESS(status) && left == right;
}

}  // namespace

void ChangePasswordViewController::registerScreens(ui::ScreenRegistry& registry) {
    registry.registerStoryboard(storyboardName,
                                {{identifier, ui::ScreenRegistry::factoryOf<ChangePasswordViewController>(), nullptr, true}});
}

void ChangePasswordViewController::loadView() {
    KeyboardManagedViewController::loadView();
    auto& root = view();
    mainView = ui::View::make<ui::View>();
    mainView->layer().setCornerRadius(14);
    root.addSubview(mainView);
    titleLabel = ui::View::make<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    mainView->addSubview(titleLabel);
    for (auto* field : {&oldPasswordTextField, &newPasswordTextField, &confirmNewPasswordTextField}) {
        *field = MaterialDesignTextField::make();
        mainView->addSubview(*field);
    }
    for (auto* eye : {&oldPasswordSecureInput, &newPasswordSecureInput, &confirmPasswordSecureInput}) {
        *eye = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
        mainView->addSubview(*eye);
    }
    submitButton = ui::View::make<LoadingButton>();
    cancelButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    mainView->addSubview(submitButton);
    mainView->addSubview(cancelButton);

    const std::pair<ui::View*, const char*> ids[] = {
        {titleLabel.get(), "titleLabel"},
        {oldPasswordTextField.get(), "oldPasswordTextField"},
        {newPasswordTextField.get(), "newPasswordTextField"},
        {confirmNewPasswordTextField.get(), "confirmNewPasswordTextField"},
        {submitButton.get(), "submitButton"},
        {cancelButton.get(), "cancelButton"},
        {oldPasswordSecureInput.get(), "oldPasswordSecureInput"},
        {newPasswordSecureInput.get(), "newPasswordSecureInput"},
        {confirmPasswordSecureInput.get(), "confirmPasswordSecureInput"},
        {mainView.get(), "mainView"}};
    for (const auto& [view, name] : ids) view->setAccessibilityIdentifier(std::string("ChangePasswordViewController_") + name);
}

void ChangePasswordViewController::viewDidLoad() {
    KeyboardManagedViewController::viewDidLoad();
    setupUI();
}

void ChangePasswordViewController::setupUI() {
    ElementCustomization::setCustomization(view(), PasswordTheme::view);
    ElementCustomization::setCustomization(*mainView, PasswordTheme::view);
    ThemeBindings::set_text(*titleLabel, PasswordTexts::titleText);
    ElementCustomization::setCustomization(*titleLabel, PasswordTheme::titleLabel);

    setupTextField(*oldPasswordTextField, PasswordTheme::oldPasswordTextField, PasswordTexts::oldPasswordText);
    setupTextField(*newPasswordTextField, PasswordTheme::newPasswordTextField, PasswordTexts::newPasswordText);
    setupTextField(*confirmNewPasswordTextField, PasswordTheme::confirmPasswordTextField, PasswordTexts::confirmPasswordText);
    oldPasswordTextField->setReturnKeyType(ui::ReturnKeyType::next);
    newPasswordTextField->setReturnKeyType(ui::ReturnKeyType::next);
    confirmNewPasswordTextField->setReturnKeyType(ui::ReturnKeyType::done);

    ThemeBindings::_setTitle(*cancelButton, std::string(PasswordTexts::cancelButton), ui::controlStateNormal);
    ElementCustomization::setCustomization(*cancelButton, PasswordTheme::cancelButton, ui::controlStateNormal);
    cancelButton->layer().setCornerRadius(4);
    cancelButton->setClipsToBounds(true);
    cancelButton->addTarget(this, [this](ui::Control&) { cancelButtonAction(); }, ui::touchUpInside);

    ThemeBindings::_setTitle(*submitButton, std::string(PasswordTexts::submitButton), ui::controlStateNormal);
    submitButton->layer().setCornerRadius(4);
    submitButton->setClipsToBounds(true);
    setSubmitEnabled(false);
    submitButton->addTarget(this, [this](ui::Control&) { sumbitButtonAction(); }, ui::touchUpInside);

    setupSecureInput(*oldPasswordSecureInput, *oldPasswordTextField, &ChangePasswordViewController::toggleOldPasswordSecureInput);
    setupSecureInput(*newPasswordSecureInput, *newPasswordTextField, &ChangePasswordViewController::toggleNewPasswordSecureInput);
    setupSecureInput(*confirmPasswordSecureInput, *confirmNewPasswordTextField,
                     &ChangePasswordViewController::toggleConfirmPasswordSecureInput);
}

void ChangePasswordViewController::setupTextField(MaterialDesignTextField& field, const char* themeKey,
                                                  const char* placeholderKey) {
    field.setBackgroundColor(ui::Color::clear());
    field.setClipsToBounds(true);
    field.setKeyboardAppearance(ui::KeyboardAppearance::light);
    ElementCustomization::setCustomization(field, themeKey);
    field.setDelegate(this);
    field.setKeyboardType(ui::KeyboardType::asciiCapable);
    field.setSecureTextEntry(true);
    // The dots start from the reading side, clear of the eye at the field's trailing end.
    field.setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    field.setPlaceholder(localizedText(placeholderKey));
    // The field is a filled box: the text keeps off its edges.
    field.horizontalTextInset = 12;
    // The messages under it read in the shopper's direction.
    field.setErrorTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
}

void ChangePasswordViewController::setupSecureInput(ui::Button& eye, MaterialDesignTextField& field,
                                                    void (ChangePasswordViewController::*toggleAction)()) {
    const char* secureLook = &field == oldPasswordTextField.get()   ? PasswordTheme::oldPasswordSecureInput
                             : &field == newPasswordTextField.get() ? PasswordTheme::newPasswordSecureInput
                                                                    : PasswordTheme::confirmPasswordSecureInput;
    ElementCustomization::setCustomization(eye, secureLook, ui::controlStateNormal);
    eye.addTarget(this, [this, toggleAction](ui::Control&) { (this->*toggleAction)(); }, ui::touchUpInside);
    eye.setAlpha(0);
    eye.setUserInteractionEnabled(false);
}

void ChangePasswordViewController::viewDidLayoutSubviews() {
    KeyboardManagedViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const ui::Float panelWidth = std::max<ui::Float>(0, bounds.width() - 2 * kPanelMargin);
    const ui::Float width = std::max<ui::Float>(0, panelWidth - 2 * kInset);
    ui::Float y = kInset;
    titleLabel->setFrame({kInset, y, width, kTitleHeight});
    y += kTitleHeight + kPasswordGap;
    const bool rtl = Utilities::isRTL();
    for (auto* field : {oldPasswordTextField.get(), newPasswordTextField.get(), confirmNewPasswordTextField.get()}) {
        field->setFrame({kInset, y, width, kPasswordFieldHeight});
        // The eye at the field's trailing end: the left one right to left.
        if (auto* eye = eyeOf(*field)) {
            eye->setFrame({rtl ? kInset : kInset + width - kEyeSide, y + (kPasswordFieldHeight - kEyeSide) / 2, kEyeSide,
                           kEyeSide});
        }
        // Room for the error line under each field.
        y += kPasswordFieldHeight + MaterialDesignTextField::kErrorLineHeight + kPasswordGap;
    }
    const ui::Float buttonWidth = (width - kPasswordGap) / 2;
    // Cancel on the leading side.
    cancelButton->setFrame({rtl ? kInset + buttonWidth + kPasswordGap : kInset, y, buttonWidth, kButtonHeight});
    submitButton->setFrame({rtl ? kInset : kInset + buttonWidth + kPasswordGap, y, buttonWidth, kButtonHeight});
    y += kButtonHeight + kInset;
    const ui::Float top = std::max<ui::Float>(0, (bounds.height() - y) / 2) + centerConstraint_;
    mainView->setFrame({kPanelMargin, top, panelWidth, y});
}

void ChangePasswordViewController::setConstraintConstant(ui::Float constant) {
    centerConstraint_ = constant;
    if (isViewLoaded()) view().setNeedsLayout();
}

ui::Button* ChangePasswordViewController::eyeOf(const ui::TextField& field) const {
    if (&field == oldPasswordTextField.get()) return oldPasswordSecureInput.get();
    if (&field == newPasswordTextField.get()) return newPasswordSecureInput.get();
    if (&field == confirmNewPasswordTextField.get()) return confirmPasswordSecureInput.get();
    return nullptr;
}

void ChangePasswordViewController::toggle(MaterialDesignTextField& field, ui::Button& eye) {
    field.setSecureTextEntry(!field.isSecureTextEntry());
    const bool hidden = field.isSecureTextEntry();
    const char* look = nullptr;
    if (&field == oldPasswordTextField.get()) look = hidden ? PasswordTheme::oldPasswordSecureInput : PasswordTheme::oldPasswordInSecureInput;
    if (&field == newPasswordTextField.get()) look = hidden ? PasswordTheme::newPasswordSecureInput : PasswordTheme::newPasswordInSecureInput;
    if (&field == confirmNewPasswordTextField.get()) {
        look = hidden ? PasswordTheme::confirmPasswordSecureInput : PasswordTheme::confirmPasswordInSecureInput;
    }
    if (look) ElementCustomization::setCustomization(eye, look, ui::controlStateNormal);
}

void ChangePasswordViewController::toggleOldPasswordSecureInput() { toggle(*oldPasswordTextField, *oldPasswordSecureInput); }
void ChangePasswordViewController::toggleNewPasswordSecureInput() { toggle(*newPasswordTextField, *newPasswordSecureInput); }
void ChangePasswordViewController::toggleConfirmPasswordSecureInput() {
    toggle(*confirmNewPasswordTextField, *confirmPasswordSecureInput);
}

void ChangePasswordViewController::updateEye(MaterialDesignTextField& field) {
    auto* eye = eyeOf(field);
    if (!eye) return;
    const bool visible = field.hasText();
    const std::weak_ptr<ui::View> weak = eye->weak_from_this();
    ui::View::animate(kEyeFade, [weak, visible] {
        if (const auto strong = weak.lock()) strong->setAlpha(visible ? 1 : 0);
    });
    eye->setUserInteractionEnabled(visible);
}

void ChangePasswordViewController::setSubmitEnabled(bool enabled) {
    submitButton->setEnabled(enabled);
    ElementCustomization::setCustomization(*submitButton, enabled ? PasswordTheme::submitButtonEnabled : PasswordTheme::submitButtonDisabled,
                                           ui::controlStateNormal);
}

bool ChangePasswordViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                          const std::string& replacement) {
    field.setText(ui::replacingRange(field.text(), range, replacement));
    if (auto* material = dynamic_cast<MaterialDesignTextField*>(&field)) updateEye(*material);
    return false;
}

bool ChangePasswordViewController::textFieldShouldEndEditing(ui::TextField& field) {
    if (!field.isSecureTextEntry()) {
        if (auto* material = dynamic_cast<MaterialDesignTextField*>(&field); material && eyeOf(field)) {
            toggle(*material, *eyeOf(field));
        }
    }
    return true;
}

void ChangePasswordViewController::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    setSubmitEnabled(validate());
    auto* material = dynamic_cast<MaterialDesignTextField*>(&field);
    if (material && eyeOf(field)) {
        if (!field.isSecureTextEntry()) toggle(*material, *eyeOf(field));
        updateEye(*material);
    }
    const bool valid = validate();
    if (valid && material) material->hideError();
    setSubmitEnabled(valid && !sending_);
}

bool ChangePasswordViewController::validate(MaterialDesignTextField& field) {
    if (&field == newPasswordTextField.get()) return field.hasText();
    if (&field == confirmNewPasswordTextField.get()) {
        if (canonicallyEqual(field.text(), newPasswordTextField->text())) {
            field.hideError();
            return true;
        }
        field.showError(localizedText(PasswordTexts::confirmPasswordError));
        return false;
    }
    return true;
}

bool ChangePasswordViewController::validate() {
    bool valid = true;
    for (auto* field : {oldPasswordTextField.get(), newPasswordTextField.get(), confirmNewPasswordTextField.get()}) {
        if (!field->hasText()) {
            valid = false;
            continue;
        }
        valid = validate(*field) && valid;
    }
    return valid;
}

bool ChangePasswordViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == oldPasswordTextField.get()) {
        newPasswordTextField->becomeFirstResponder();
        return true;
    }
    if (&field == newPasswordTextField.get()) {
        if (!validate(*newPasswordTextField)) return false;
        confirmNewPasswordTextField->becomeFirstResponder();
        return true;
    }
    if (&field == confirmNewPasswordTextField.get()) {
        if (!validate(*confirmNewPasswordTextField) || !validate()) return false;
        sumbitButtonAction();
        return true;
    }
    return true;
}

void ChangePasswordViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    KeyboardManagedViewController::touchesBegan(touches, event);
    endEditingIfNeeded();
}

void ChangePasswordViewController::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    KeyboardManagedViewController::touchesMoved(touches, event);
    endEditingIfNeeded();
}

void ChangePasswordViewController::endEditingIfNeeded() {
    for (auto* field : {oldPasswordTextField.get(), newPasswordTextField.get(), confirmNewPasswordTextField.get()}) {
        if (field->isFirstResponder()) {
            ui::endEditing(view(), true);
            return;
        }
    }
}

void ChangePasswordViewController::sumbitButtonAction() {
    // One change at a time: a second Return or tap while one is on its way sends nothing.
    if (sending_) return;
    const auto user = Manager::DBGetCurrentUser(true);
    const auto profile = user ? user->profile() : std::nullopt;
    const auto email = profile ? profile->email() : std::nullopt;
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!email || email->empty() || !auth) {
        // Nothing can be sent: the shopper is told the password stays as it was, and may try again.
        foundation::log(foundation::LogLevel::error, "Change Password: no current user or e-mail");
        oldPasswordTextField->showError(localizedText(PasswordTexts::changeFailedText));
        setSubmitEnabled(validate());
        return;
    }

    sending_ = true;
    oldPasswordTextField->hideError();
    submitButton->dotsStartAnimation();
    // The request keeps the screen until it ends; a screen closed by cancel meanwhile shows
    // nothing more.
    auto self = std::static_pointer_cast<ChangePasswordViewController>(shared_from_this());
    const auto finish = [self] {
        self->sending_ = false;
        self->submitButton->dotsStopAnimation();
    };
    auth->changePassword(*email, oldPasswordTextField->text(), newPasswordTextField->text())
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed =
                [self, finish](const KovaError& error) {
                    finish();
                    foundation::log(foundation::LogLevel::error, "Change Password: " + error.message);
                    // The shopper is told the password stays as it was (a wrong current password,
                    // a new one the server refused, or no connection), in the shopper's language.
                    self->oldPasswordTextField->showError(localizedText(PasswordTexts::changeFailedText));
                    self->setSubmitEnabled(self->validate());
                },
            .completed =
                [self, finish] {
                    finish();
                    self->dismiss(true);
                },
            .interrupted =
                [self, finish] {
                    finish();
                    self->setSubmitEnabled(self->validate());
                },
        }));
}

void ChangePasswordViewController::cancelButtonAction() { dismiss(true); }

}  // namespace kartova
