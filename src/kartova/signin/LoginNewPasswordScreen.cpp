#include "kartova/signin/LoginNewPasswordScreen.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using NewThemes = WalkThroughScreenThemes::LoginNewPassword;
using NewTexts = keys::text::LoginNewPassword;

constexpr double kNewPasswordMargin = 24;
constexpr double kNewPasswordFieldHeight = 56;
constexpr double kNewPasswordSmallFieldHeight = 48;
constexpr double kNewPasswordButtonHeight = 36;
constexpr double kNewPasswordToggleSide = 32;
constexpr double kNewPasswordSpacing = 16;
constexpr double kNewPasswordKeyboardDelay = 0.25;
constexpr int kNewPasswordShakes = 4;

std::string newPasswordText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void LoginNewPasswordScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    descriptionLabel = ui::View::make<ui::Label>();
    enterCodeTextField = MaterialDesignTextField::make();
    enterNewPasswordTextField = MaterialDesignTextField::make();
    secureInputButton = ui::View::make<ui::Button>();
    resendCodeButton = ui::View::make<ui::Button>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{descriptionLabel, enterCodeTextField,
                                                                   enterNewPasswordTextField, secureInputButton,
                                                                   resendCodeButton}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(descriptionLabel);
    KARTOVA_OUTLET(enterCodeTextField);
    KARTOVA_OUTLET(enterNewPasswordTextField);
    KARTOVA_OUTLET(resendCodeButton);
    KARTOVA_OUTLET(secureInputButton);
    KARTOVA_OUTLET(stackView);
    setStickToView(resendCodeButton);
    // Clear of the Continue bar that rides on the keyboard, not only of the keyboard.
    offsetFromKeyboard = SignInPageParts::keyboardClearance();
}

void LoginNewPasswordScreen::setupUI() {
    setupPageBackground(NewThemes::view);
    setupDescriptionLabel();
    setupEnterCodeTextField();
    setupResentCodeButton();
    setupSecretField(*enterNewPasswordTextField, NewTexts::enterNewPasswordPlaceholder,
                     NewThemes::enterNewPasswordTextField);
    setupSecureInputButton(enterNewPasswordTextField, NewThemes::passwordSecureInput, NewThemes::passwordInsecureInput);
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginNewPasswordScreen::setupDescriptionLabel() {
    ElementCustomization::setCustomization(*descriptionLabel, NewThemes::descriptionLabel);
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    descriptionLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_text(*descriptionLabel, std::string(NewTexts::descriptionText));
}

void LoginNewPasswordScreen::setupEnterCodeTextField() {
    auto& field = *enterCodeTextField;
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setDelegate(this);
    field.setKeyboardType(ui::KeyboardType::numberPad);
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setReturnKeyType(ui::ReturnKeyType::next);
    ElementCustomization::setCustomization(field, NewThemes::enterCodeTextField);
    keepTextOffTheBox(field);
    field.setPlaceholder(newPasswordText(NewTexts::enterCodePlaceholder));
}

void LoginNewPasswordScreen::setupResentCodeButton() {
    ThemeBindings::_setTitle(*resendCodeButton, std::string(NewTexts::resendButtonText), ui::controlStateNormal);
    ElementCustomization::setCustomization(*resendCodeButton, NewThemes::resendCodeButton, ui::controlStateNormal);
    resendCodeButton->addTarget(
        this, SignInPageParts::action(weak_from_this(), &LoginNewPasswordScreen::resendForgetPasswordCode),
        ui::touchUpInside);
    ButtonExtensions::underline(*resendCodeButton);
}

void LoginNewPasswordScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const double width = std::max(0.0, bounds.width() - 2 * kNewPasswordMargin);
    // On the smallest screen the whole form must fit between the top and the raised Continue bar.
    const bool small = DeviceClass::screen() == DeviceTypes::iphone5;
    const double spacing = small ? kNewPasswordSpacing / 2 : kNewPasswordSpacing;
    const double field = small ? kNewPasswordSmallFieldHeight : kNewPasswordFieldHeight;
    double y = 0;
    const double text = std::ceil(descriptionLabel->sizeThatFits({width, 1e6}).height);
    descriptionLabel->setFrame({0, y, width, text});
    y += text + spacing;
    enterCodeTextField->setFrame({0, y, width, field});
    y += field + MaterialDesignTextField::kErrorLineHeight + spacing;
    enterNewPasswordTextField->setFrame({0, y, width, field});
    const double toggleX = Utilities::isRTL() ? 0 : width - kNewPasswordToggleSide;
    secureInputButton->setFrame({toggleX, y + (field - kNewPasswordToggleSide) / 2, kNewPasswordToggleSide,
                                 kNewPasswordToggleSide});
    // The rule's message may take two lines under the field.
    y += field + 2 * MaterialDesignTextField::kErrorLineHeight + spacing;
    resendCodeButton->setFrame({0, y, width, kNewPasswordButtonHeight});
    const double height = y + kNewPasswordButtonHeight;
    stackView->setFrame({kNewPasswordMargin, centredFormTop(height), width, height});
}

void LoginNewPasswordScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    // On the next turn: the base docks the Continue bar on this turn, which takes the responder.
    focusLater(0, enterCodeTextField);
}

std::vector<ui::Responder*> LoginNewPasswordScreen::formResponders() const {
    return {enterCodeTextField.get(), enterNewPasswordTextField.get()};
}

// --- Editing -----------------------------------------------------------------------------------

bool LoginNewPasswordScreen::validate(const std::string& password, bool showingError) {
    if (CredentialRules::newPasswordIsValid(password)) return true;
    if (showingError) {
        enterNewPasswordTextField->showError(newPasswordText(
            CredentialRules::isBlank(password) ? EditUserPopupLocalized::emptyErrorText : NewTexts::passwordRuleErrorText));
    }
    return false;
}

void LoginNewPasswordScreen::updateContinueState() {
    continueView().setEnabled(!CredentialRules::isBlank(enterCodeTextField->text()) &&
                              CredentialRules::newPasswordIsValid(enterNewPasswordTextField->text()));
}

bool LoginNewPasswordScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                    const std::string& replacement) {
    field.setText(ui::replacingRange(field.text(), range, replacement));
    if (&field == enterCodeTextField.get()) enterCodeTextField->hideError();
    if (&field == enterNewPasswordTextField.get()) showSecureInputButton(field.hasText());
    updateContinueState();
    return false;
}

bool LoginNewPasswordScreen::textFieldShouldReturn(ui::TextField& field) {
    if (&field != enterNewPasswordTextField.get()) return true;
    if (!validate(field.text(), true)) return false;
    enterNewPasswordTextField->hideError();
    submit();
    return true;
}

bool LoginNewPasswordScreen::textFieldShouldEndEditing(ui::TextField& field) {
    if (&field == enterNewPasswordTextField.get() && !enterNewPasswordTextField->isSecureTextEntry()) {
        toggleSecureInput();
    }
    return true;
}

void LoginNewPasswordScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (&field != enterNewPasswordTextField.get()) return;
    if (!enterNewPasswordTextField->isSecureTextEntry()) toggleSecureInput();
    showSecureInputButton(false);
    if (validate(field.text(), false)) enterNewPasswordTextField->hideError();
    updateContinueState();
}

// --- The code and the new password -------------------------------------------------------------

std::string LoginNewPasswordScreen::resetAddress() const {
    if (!CredentialRules::isBlank(email)) return CredentialRules::normalizedEmail(email);
    const auto auth = CustomizationLayer::current()->authManager();
    const Json* form = auth ? &auth->registrationData() : nullptr;
    if (form && form->is_object() && form->contains("email") && (*form)["email"].is_string()) {
        return CredentialRules::normalizedEmail((*form)["email"].get<std::string>());
    }
    return {};
}

void LoginNewPasswordScreen::continueViewDidTouch() {
    const bool codeGiven = !CredentialRules::isBlank(enterCodeTextField->text());
    if (!codeGiven) {
        enterCodeTextField->showError(newPasswordText(EditUserPopupLocalized::emptyErrorText));
        ViewAnimations::shakeFor(*enterCodeTextField, kNewPasswordShakes);
    }
    const bool passwordValid = validate(enterNewPasswordTextField->text(), true);
    if (!passwordValid) ViewAnimations::shakeFor(*enterNewPasswordTextField, kNewPasswordShakes);
    if (codeGiven && passwordValid) submit();
}

void LoginNewPasswordScreen::submit() {
    if (sending_ || CredentialRules::isBlank(enterCodeTextField->text())) return;
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    const std::string address = resetAddress();
    if (!auth || address.empty()) return;
    sending_ = true;
    showBarWaiting(true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auth->resetPassword(
        address, CredentialRules::trimmed(enterCodeTextField->text()), enterNewPasswordTextField->text(),
        [weak](bool success, std::optional<PlatformError> error) {
            const auto page = std::dynamic_pointer_cast<LoginNewPasswordScreen>(weak.lock());
            if (!page) return;
            page->sending_ = false;
            page->showBarWaiting(false);
            if (success) {
                // Signing in asks for the new password again: it stays in this page only.
                page->enterNewPasswordTextField->setText(std::string());
                const std::weak_ptr<ui::ViewController> still = page->weak_from_this();
                ViewAnimations::check(page->view(),
                                      {page->enterCodeTextField.get(), page->enterNewPasswordTextField.get()}, false,
                                      kNewPasswordKeyboardDelay, [still] {
                                          const auto self = std::dynamic_pointer_cast<LoginNewPasswordScreen>(still.lock());
                                          if (!self) return;
                                          if (const auto container = self->delegate.lock()) container->nextScreen(*self, {});
                                      });
                return;
            }
            if (error && error->code == 400) {
                page->enterCodeTextField->showError(newPasswordText(NewTexts::codeErrorText));
                ViewAnimations::shakeFor(*page->enterCodeTextField, kNewPasswordShakes);
            } else {
                SignInPageParts::showToast(
                    *page->stackView,
                    newPasswordText(WalkThroughScreenLocalization::EmailAddressPassword::serverErrorText));
            }
            Utilities::printError(error ? error->localizedDescription : std::string("no answer"), Json::object(),
                                  "Did fail to set the new password");
        });
}

void LoginNewPasswordScreen::resendForgetPasswordCode() {
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    const std::string address = resetAddress();
    if (!auth || address.empty()) return;
    resendCodeButton->setEnabled(false);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auth->restorePassword(address, [weak](bool success, std::optional<PlatformError>) {
        const auto page = std::dynamic_pointer_cast<LoginNewPasswordScreen>(weak.lock());
        if (!page) return;
        page->resendCodeButton->setEnabled(true);
        page->enterCodeTextField->setText(std::string());
        page->enterCodeTextField->hideError();
        page->updateContinueState();
        SignInPageParts::showToast(
            *page->stackView, newPasswordText(success ? NewTexts::codeSentText
                                                      : keys::text::ForgotPassword::forgotPasswordEmailErrorText));
    });
}

void LoginNewPasswordScreen::backButtonDidPressed() {
    if (const auto container = delegate.lock()) container->previousScreen(*this);
}

}  // namespace kartova
