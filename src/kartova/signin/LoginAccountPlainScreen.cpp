#include "kartova/signin/LoginAccountPlainScreen.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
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
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using PlainThemes = WalkThroughScreenThemes::LoginAccountPlainScreen;
using PlainTexts = keys::text::LoginAccountPlain;
using PlainPasswordTexts = WalkThroughScreenLocalization::EmailAddressPassword;

constexpr double kPlainMargin = 24;
constexpr double kPlainFieldHeight = 56;
constexpr double kPlainRowHeight = 32;
constexpr double kPlainButtonHeight = 36;
constexpr double kPlainToggleSide = 32;
constexpr double kPlainSpacing = 16;
constexpr double kPlainFocusDelay = 0.3;
constexpr double kPlainKeyboardDelay = 0.25;

std::string plainText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void LoginAccountPlainScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    checkmarkImageView = ui::View::make<ui::ImageView>();
    emailLabel = ui::View::make<ui::Label>();
    passwordTextField = MaterialDesignTextField::make();
    secureInputButton = ui::View::make<ui::Button>();
    forgotPasswordButton = ui::View::make<ui::Button>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{checkmarkImageView, emailLabel, passwordTextField,
                                                                   secureInputButton, forgotPasswordButton}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(checkmarkImageView);
    KARTOVA_OUTLET(emailLabel);
    KARTOVA_OUTLET(passwordTextField);
    KARTOVA_OUTLET(forgotPasswordButton);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(secureInputButton);
    setStickToView(forgotPasswordButton);
    // Clear of the Continue bar that rides on the keyboard, not only of the keyboard.
    offsetFromKeyboard = SignInPageParts::keyboardClearance();
    checkForData();
}

void LoginAccountPlainScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    const Json* form = auth ? &auth->registrationData() : nullptr;
    if (form && form->is_object() && form->contains("email") && (*form)["email"].is_string()) {
        emailLabel->setText((*form)["email"].get<std::string>());
    } else {
        emailLabel->setText(std::string());
    }
}

void LoginAccountPlainScreen::setupUI() {
    setupPageBackground(PlainThemes::view);
    setupSecretField(*passwordTextField, PlainTexts::passwordPlaceholderText, PlainThemes::passwordTextField);
    passwordTextField->setClearsOnBeginEditing(true);
    // The theme names the picture itself here, not an element dictionary.
    ThemeBindings::set_image(*checkmarkImageView, std::string(PlainThemes::checkmarkImage));
    checkmarkImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ElementCustomization::setCustomization(*emailLabel, PlainThemes::emailLabel);
    // An address reads left to right in every language.
    emailLabel->setTextAlignment(ui::TextAlignment::left);
    setupSecureInputButton(passwordTextField, PlainThemes::passwordSecureInput, PlainThemes::passwordInSecureInput);
    setupForgetPasswordButton();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginAccountPlainScreen::setupForgetPasswordButton() {
    ThemeBindings::_setTitle(*forgotPasswordButton, std::string(PlainTexts::forgetButtonText), ui::controlStateNormal);
    ElementCustomization::setCustomization(*forgotPasswordButton, PlainThemes::forgotPasswordButton,
                                           ui::controlStateNormal);
    ButtonExtensions::underline(*forgotPasswordButton);
    forgotPasswordButton->addTarget(
        this, SignInPageParts::action(weak_from_this(), &LoginAccountPlainScreen::forgetPasswordAction),
        ui::touchUpInside);
}

void LoginAccountPlainScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const double width = std::max(0.0, bounds.width() - 2 * kPlainMargin);
    const bool rtl = Utilities::isRTL();
    // The check mark before the address, on the reading side.
    const double mark = checkmarkImageView->image() ? kPlainRowHeight * 0.75 : 0;
    const double gap = mark > 0 ? 8 : 0;
    const double text = std::min(width - mark - gap, std::ceil(emailLabel->sizeThatFits({width, kPlainRowHeight}).width));
    const double rowWidth = mark + gap + text;
    const double rowStart = (width - rowWidth) / 2;
    const double markX = rtl ? rowStart + text + gap : rowStart;
    const double textX = rtl ? rowStart : rowStart + mark + gap;
    checkmarkImageView->setFrame({markX, (kPlainRowHeight - mark) / 2, mark, mark});
    emailLabel->setFrame({textX, 0, text, kPlainRowHeight});
    double y = kPlainRowHeight + kPlainSpacing;
    passwordTextField->setFrame({0, y, width, kPlainFieldHeight});
    const double toggleX = rtl ? 0 : width - kPlainToggleSide;
    secureInputButton->setFrame({toggleX, y + (kPlainFieldHeight - kPlainToggleSide) / 2, kPlainToggleSide,
                                 kPlainToggleSide});
    y += kPlainFieldHeight + MaterialDesignTextField::kErrorLineHeight + kPlainSpacing;
    forgotPasswordButton->setFrame({0, y, width, kPlainButtonHeight});
    const double height = y + kPlainButtonHeight;
    stackView->setFrame({kPlainMargin, centredFormTop(height), width, height});
}

void LoginAccountPlainScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    focusLater(kPlainFocusDelay, passwordTextField);
}

std::vector<ui::Responder*> LoginAccountPlainScreen::formResponders() const { return {passwordTextField.get()}; }

// --- The password ------------------------------------------------------------------------------

bool LoginAccountPlainScreen::validate(const std::string& password, bool showingError) {
    const bool valid = !CredentialRules::isBlank(password);
    if (!valid && showingError) passwordTextField->showError(plainText(EditUserPopupLocalized::emptyErrorText));
    return valid;
}

bool LoginAccountPlainScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                     const std::string& replacement) {
    if (&field != passwordTextField.get()) return false;
    // The page applies the change itself (the field must not apply it a second time).
    field.setText(ui::replacingRange(field.text(), range, replacement));
    continueView().setEnabled(!CredentialRules::isBlank(field.text()));
    showSecureInputButton(field.hasText());
    return false;
}

bool LoginAccountPlainScreen::textFieldShouldReturn(ui::TextField& field) {
    if (!validate(field.text(), true)) return false;
    passwordTextField->hideError();
    login();
    return true;
}

bool LoginAccountPlainScreen::textFieldShouldEndEditing(ui::TextField& field) {
    if (&field == passwordTextField.get() && !passwordTextField->isSecureTextEntry()) toggleSecureInput();
    return true;
}

void LoginAccountPlainScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (&field != passwordTextField.get()) return;
    if (!passwordTextField->isSecureTextEntry()) toggleSecureInput();
    showSecureInputButton(false);
    if (!CredentialRules::isBlank(field.text())) {
        passwordTextField->hideError();
        continueView().setEnabled(true);
    } else {
        continueView().setEnabled(false);
    }
}

// --- Signing in --------------------------------------------------------------------------------

void LoginAccountPlainScreen::continueViewDidTouch() { login(); }

void LoginAccountPlainScreen::login() {
    // The address as every sign-in page sends it; the password exactly as typed.
    const std::string email = CredentialRules::normalizedEmail(emailLabel->text());
    const std::string password = passwordTextField->text();
    if (email.empty() || !validate(password, true)) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {passwordTextField.get()}, false, kPlainKeyboardDelay, [weak, email, password] {
        const auto page = std::dynamic_pointer_cast<LoginAccountPlainScreen>(weak.lock());
        if (!page) return;
        page->showBarWaiting(true);
        SignInPageParts::signInWithPassword(
            weak, email, password, [weak](bool launched, std::optional<KovaError> error, std::optional<int> code) {
                const auto self = std::dynamic_pointer_cast<LoginAccountPlainScreen>(weak.lock());
                if (!self) return;
                self->showBarWaiting(false);
                if (!launched) {
                    self->handle(error, code);
                    return;
                }
                SignInPageParts::reportEmailLogin(true);
                const auto launch = CustomizationLayer::current()->launchManager();
                if (launch && launch->currentAppState() == LaunchManagerProtocol::LaunchState::inapp) {
                    // The walk-through was opened over the running application: it closes.
                    SignInPageParts::closeWalkThrough(*self);
                }
            });
    });
}

void LoginAccountPlainScreen::handle(const std::optional<KovaError>& error, std::optional<int> errorCode) {
    continueView().setEnabled(false);
    SignInPageParts::reportEmailLogin(false);
    if (errorCode == 401 || errorCode == 404) {
        passwordTextField->showError(plainText(PlainPasswordTexts::passwordErrorText));
    } else if (errorCode == 491) {
        passwordTextField->showError(plainText(PlainTexts::errorLoginText));
    } else {
        SignInPageParts::showToast(*stackView, plainText(PlainPasswordTexts::serverErrorText));
    }
    // Only the error's description: the credentials never reach the log.
    if (error) Utilities::printError(error->message, Json::object(), "Failed to login");
}

// --- The other ways out ------------------------------------------------------------------------

void LoginAccountPlainScreen::backButtonDidPressed() {
    if (const auto container = delegate.lock()) container->previousScreen(*this);
}

LoginScreenData LoginAccountPlainScreen::fetchDataForForgotPasswordScreen() {
    return {{LoginScreenDataKeys::email, emailLabel->text()}};
}

void LoginAccountPlainScreen::forgetPasswordAction() {
    // The reset page, as the e-mail and password page offers it.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {passwordTextField.get()}, false, kPlainKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginAccountPlainScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->moveToForgotPasswordScreen(*page);
    });
}

}  // namespace kartova
