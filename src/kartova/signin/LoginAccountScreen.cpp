#include "kartova/signin/LoginAccountScreen.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using Themes = WalkThroughScreenThemes::LoginAccount;
using EmailTexts = WalkThroughScreenLocalization::EmailAddress;
using PasswordTexts = WalkThroughScreenLocalization::EmailAddressPassword;

constexpr double kLoginAccountMargin = 24;
constexpr double kLoginAccountFieldHeight = 56;
constexpr double kLoginAccountButtonHeight = 36;
constexpr double kLoginAccountPasswordSentHeight = 40;
/// Shakes of a field that fails its check, and of the password field the backend refused.
constexpr int kInvalidShakes = 4;
constexpr int kRefusedShakes = 3;
constexpr double kKeyboardDelay = 0.25;

std::string localized(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

// --- Building the page --------------------------------------------------------------------------

void LoginAccountScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    textStackView = ui::View::make<ui::View>();
    welcomeImage = ui::View::make<ui::ImageView>();
    topLabel = ui::View::make<ui::Label>();
    passwordSuccessfullySentLabel = ui::View::make<ui::Label>();
    emailField = MaterialDesignTextField::make();
    passwordField = MaterialDesignTextField::make();
    forgotPasswordButton = ui::View::make<ui::Button>();
    registrationButton = ui::View::make<ui::Button>();
    skipButton = ui::View::make<ui::Button>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{passwordSuccessfullySentLabel, emailField,
                                                                   passwordField, forgotPasswordButton}) {
        textStackView->addSubview(part);
    }
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{welcomeImage, topLabel, textStackView,
                                                                   registrationButton, skipButton}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(welcomeImage);
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(passwordSuccessfullySentLabel);
    KARTOVA_OUTLET(emailField);
    KARTOVA_OUTLET(passwordField);
    KARTOVA_OUTLET(registrationButton);
    KARTOVA_OUTLET(skipButton);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(textStackView);
    KARTOVA_OUTLET(forgotPasswordButton);

    configurateConstraint();
    // The content rides above the keyboard by the forgot-password button, the last thing the
    // shopper needs while typing.
    setStickToView(forgotPasswordButton);
    checkForData();
}

void LoginAccountScreen::configurateConstraint() {
    offsetFromKeyboard = SignInPageParts::keyboardClearance();
    switch (DeviceClass::screen()) {
        case DeviceTypes::iphone5:
            stackSpacing_ = 5;
            imageHeight_ = 90;
            break;
        case DeviceTypes::iphone6:
            stackSpacing_ = 15;
            imageHeight_ = 120;
            break;
        default:
            stackSpacing_ = 15;
            imageHeight_ = 150;
            break;
    }
}

void LoginAccountScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    const Json* form = auth ? &auth->registrationData() : nullptr;
    if (form && form->is_object() && form->contains("email") && (*form)["email"].is_string()) {
        emailField->setText((*form)["email"].get<std::string>());
    } else {
        emailField->setText(std::string());
    }
}

void LoginAccountScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    initWelcomeImage();
    initTopLabel();
    initEmailField();
    initPasswordField();
    initSkipButton();
    initRegistrationButton();
    initForgotPasswordButton();
    emailField->setText(email);
    emailSent = state;
    if (state) {
        configuratePasswordSentLabel();
        passwordSentHeight_ = kLoginAccountPasswordSentHeight;
    } else {
        passwordSentHeight_ = 0;
    }
    passwordSuccessfullySentLabel->setHidden(!state);
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginAccountScreen::initWelcomeImage() {
    welcomeImage->setHidden(false);
    welcomeImage->setContentMode(ui::ContentMode::scaleAspectFit);
    const auto image = ResourceManager::shared().UIImageBy(Themes::image, true);
    welcomeImage->setImage(image);
    if (!image) imageHeight_ = 0;
}

void LoginAccountScreen::initTopLabel() {
    ThemeBindings::set_text(*topLabel, std::string(EmailTexts::topLabelText));
    ThemeBindings::set_textColor(*topLabel, std::string(Themes::titleLabelTextColor));
    ThemeBindings::set_font(*topLabel, std::string(Themes::titleLabelTextFont));
    topLabel->setNumberOfLines(0);
    topLabel->setTextAlignment(ui::TextAlignment::center);
}

void LoginAccountScreen::configuratePasswordSentLabel() {
    auto& note = *passwordSuccessfullySentLabel;
    note.setBackgroundColor(ui::Color::clear());
    note.setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(note, std::string(Themes::passwordSentLabelFont));
    ThemeBindings::set_textColor(note, std::string(Themes::passwordSentLabelColor));
    ThemeBindings::set_text(note, std::string(keys::text::LoginAccount::passwordSentText));
    note.setNumberOfLines(2);
    note.setTextAlignment(ui::TextAlignment::center);
}

namespace {

void loginAccountStyleField(MaterialDesignTextField& field, const char* placeholder) {
    ThemeBindings::set_textColor(field, std::string(Themes::inputTextFieldColor));
    ThemeBindings::set_font(field, std::string(Themes::inputTextFieldFont));
    ThemeBindings::set_tintColor(field, std::string(keys::theme::WalkThrough::textCursorColor));
    ThemeBindings::set_borderActiveColor(field, std::string(Themes::inputViewActiveBorderColor));
    ThemeBindings::set_borderInactiveColor(field, std::string(Themes::inputViewInactiveBorderColor));
    ThemeBindings::set_placeholderFont(field, std::string(Themes::inputPlaceholderFont));
    ThemeBindings::set_errorFont(field, std::string(Themes::inputErrorFont));
    field.setPlaceholder(localized(placeholder));
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setAutocapitalizationType(ui::AutocapitalizationType::none);
}

}  // namespace

void LoginAccountScreen::initEmailField() {
    auto& field = *emailField;
    loginAccountStyleField(field, EmailTexts::emailPlaceholderText);
    field.setKeyboardType(ui::KeyboardType::emailAddress);
    field.setReturnKeyType(ui::ReturnKeyType::next);
    field.setDelegate(this);
}

void LoginAccountScreen::initPasswordField() {
    auto& field = *passwordField;
    loginAccountStyleField(field, PasswordTexts::placeholderText);
    field.setBackgroundColor(ui::Color::clear());
    field.setClipsToBounds(true);
    field.setKeyboardType(ui::KeyboardType::asciiCapable);
    field.setSecureTextEntry(true);
    field.setReturnKeyType(ui::ReturnKeyType::done);
    field.setDelegate(this);
}

void LoginAccountScreen::initSkipButton() {
    SignInPageParts::styleTextButton(*skipButton, EmailTexts::skipButtonText, Themes::skipBottomLabelTextColor,
                            Themes::skipBottomLabelTextFont);
    skipButton->addTarget(this, SignInPageParts::action(weak_from_this(), &LoginAccountScreen::tapSkip), ui::touchUpInside);
}

void LoginAccountScreen::initRegistrationButton() {
    SignInPageParts::styleTextButton(*registrationButton, EmailTexts::middleText, Themes::registerButtonColor,
                            Themes::registerButtonFont);
    registrationButton->addTarget(this, SignInPageParts::action(weak_from_this(), &LoginAccountScreen::registerUser),
                                  ui::touchUpInside);
}

void LoginAccountScreen::initForgotPasswordButton() {
    SignInPageParts::styleTextButton(*forgotPasswordButton, PasswordTexts::forgotButtonText,
                            Themes::forgotPasswordButtonLabelTextColor, Themes::forgotPasswordButtonLabelTextFont);
    forgotPasswordButton->addTarget(
        this, SignInPageParts::action(weak_from_this(), &LoginAccountScreen::didTapForgotPassword), ui::touchUpInside);
}

void LoginAccountScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const double width = std::max(0.0, bounds.width() - 2 * kLoginAccountMargin);
    auto textHeight = [&](const ui::Label& label) { return std::ceil(label.sizeThatFits({width, 1e6}).height); };

    // The fields' column.
    double inner = 0;
    auto placeInner = [&](ui::View& part, double height) {
        part.setFrame({0, inner, width, height});
        inner += height;
    };
    placeInner(*passwordSuccessfullySentLabel, passwordSentHeight_);
    // The material fields hang their error line below their box: room for it between them.
    placeInner(*emailField, kLoginAccountFieldHeight);
    inner += MaterialDesignTextField::kErrorLineHeight;
    placeInner(*passwordField, kLoginAccountFieldHeight);
    inner += MaterialDesignTextField::kErrorLineHeight;
    placeInner(*forgotPasswordButton, kLoginAccountButtonHeight);

    double y = 0;
    auto place = [&](ui::View& part, double height) {
        part.setFrame({0, y, width, height});
        y += height + stackSpacing_;
    };
    place(*welcomeImage, imageHeight_);
    place(*topLabel, textHeight(*topLabel));
    place(*textStackView, inner);
    place(*registrationButton, kLoginAccountButtonHeight);
    place(*skipButton, kLoginAccountButtonHeight);
    const double height = std::max(0.0, y - stackSpacing_);
    stackView->setFrame({kLoginAccountMargin, centredFormTop(height), width, height});
}

void LoginAccountScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginAccountScreen>(weak.lock());
        if (page && page->emailSent) page->passwordField->becomeFirstResponder();
    });
}

void LoginAccountScreen::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(EmailTexts::continueButtonText), ui::controlStateNormal);
}

// --- Keyboard ------------------------------------------------------------------------------------

void LoginAccountScreen::setConstraintConstant(ui::Float constant) {
    KovaLoginFormScreen::setConstraintConstant(constant);
    const double alpha = constant < 0 ? 0 : 1;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kKeyboardDelay, [weak, alpha] {
        const auto page = std::dynamic_pointer_cast<LoginAccountScreen>(weak.lock());
        if (!page) return;
        page->welcomeImage->setAlpha(alpha);
        page->registrationButton->setAlpha(alpha);
    });
}

std::vector<ui::Responder*> LoginAccountScreen::formResponders() const {
    return {emailField.get(), passwordField.get()};
}

// --- Checks and editing --------------------------------------------------------------------------

bool LoginAccountScreen::validateEmail(bool showError) {
    const std::string text = emailField->text();
    isEmailValid_ = CredentialRules::emailIsValid(text);
    if (!isEmailValid_ && showError) {
        emailField->showError(localized(text.empty() ? EditUserPopupLocalized::emptyErrorText : EmailTexts::emailErrorText));
    }
    return isEmailValid_;
}

bool LoginAccountScreen::validatePassword(bool showError) {
    isPasswordValid_ = !CredentialRules::isBlank(passwordField->text());
    if (!isPasswordValid_ && showError) passwordField->showError(localized(EditUserPopupLocalized::emptyErrorText));
    return isPasswordValid_;
}

void LoginAccountScreen::updateContinueState() { continueView().setEnabled(isEmailValid_ && isPasswordValid_); }

bool LoginAccountScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) {
    // The page applies the change itself (the field must not apply it a second time).
    field.setText(ui::replacingRange(field.text(), range, replacement));
    continueView().setEnabled(validateEmail(false) && validatePassword(false));
    return false;
}

bool LoginAccountScreen::textFieldShouldReturn(ui::TextField& field) {
    if (&field == emailField.get()) {
        if (!validateEmail(true)) return false;
        emailField->hideError();
        passwordField->becomeFirstResponder();
        return true;
    }
    if (&field == passwordField.get()) {
        if (!validatePassword(true)) return false;
        passwordField->hideError();
        // The address is checked again: it may have been changed since it was last checked.
        if (validateEmail(false) && isPasswordValid_) doLogin();
        return true;
    }
    return true;
}

void LoginAccountScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (&field == emailField.get()) {
        if (validateEmail(true)) emailField->hideError();
        validatePassword(false);
    } else if (&field == passwordField.get()) {
        if (validatePassword(true)) passwordField->hideError();
        validateEmail(false);
    }
    updateContinueState();
}

// --- Signing in ----------------------------------------------------------------------------------

void LoginAccountScreen::continueViewDidTouch() { doLogin(); }

void LoginAccountScreen::doLogin() {
    const std::string email = CredentialRules::normalizedEmail(emailField->text());
    const std::string password = passwordField->text();
    // Both run, so both fields show their errors at once.
    const bool emailValid = validateEmail(true);
    const bool passwordValid = validatePassword(true);
    if (!emailValid) ViewAnimations::shakeFor(*emailField, kInvalidShakes);
    if (!passwordValid) ViewAnimations::shakeFor(*passwordField, kInvalidShakes);
    if (!emailValid || !passwordValid) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {emailField.get(), passwordField.get()}, false, kKeyboardDelay,
                          [weak, email, password] {
                              if (const auto page = std::dynamic_pointer_cast<LoginAccountScreen>(weak.lock())) {
                                  page->sendLogin(email, password);
                              }
                          });
}

void LoginAccountScreen::sendLogin(const std::string& email, const std::string& password) {
    if (!CustomizationLayer::current()->authManager()) return;
    showBarWaiting(true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    SignInPageParts::signInWithPassword(weak, email, password,
                                        [weak](bool launched, std::optional<KovaError> error, std::optional<int> code) {
        const auto page = std::dynamic_pointer_cast<LoginAccountScreen>(weak.lock());
        if (!page) return;
        page->showBarWaiting(false);
        if (!launched) {
            page->handle(error, code);
            return;
        }
        page->reportEmailLoginEvent(true);
        const auto current = CustomizationLayer::current()->launchManager();
        if (!current || current->currentAppState() != LaunchManagerProtocol::LaunchState::inapp) return;
        // The walk-through was opened over the running application: it closes.
        SignInPageParts::closeWalkThrough(*page, [weak] {
            if (const auto self = std::dynamic_pointer_cast<LoginAccountScreen>(weak.lock())) self->handleSuccess();
        });
    });
}

void LoginAccountScreen::handleSuccess() {
    Utilities::print("Did finish registration");
    view().setUserInteractionEnabled(true);
    continueView().hideLoading();
}

void LoginAccountScreen::handle(const std::optional<KovaError>& error, std::optional<int> errorCode) {
    continueView().setEnabled(false);
    reportEmailLoginEvent(false);
    if (isRefusal(errorCode)) {
        ViewAnimations::shakeFor(*passwordField, kRefusedShakes);
        passwordField->showError(localized(PasswordTexts::passwordErrorText));
    } else {
        SignInPageParts::showToast(*stackView, localized(PasswordTexts::serverErrorText));
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0.3, [weak] {
        if (const auto page = weak.lock()) page->view().setUserInteractionEnabled(true);
    });
    // Only the error's description: the credentials never reach the log.
    if (error) Utilities::printError(error->message, Json::object(), "Did fail Login");
}

void LoginAccountScreen::reportEmailLoginEvent(bool success) { SignInPageParts::reportEmailLogin(success); }

// --- The other ways out --------------------------------------------------------------------------

void LoginAccountScreen::backButtonDidPressed() {
    if (const auto container = delegate.lock()) container->previousScreen(*this);
}

LoginScreenData LoginAccountScreen::fetchDataForForgotPasswordScreen() {
    return {{LoginScreenDataKeys::email, emailField->text()}};
}

void LoginAccountScreen::didTapForgotPassword() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {emailField.get(), passwordField.get()}, false, kKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginAccountScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->moveToForgotPasswordScreen(*page);
    });
}

void LoginAccountScreen::registerUser() {
    if (const auto container = delegate.lock()) container->nextScreen(*this, {});
    KovaEventManager::current()->registrationStart();
}

void LoginAccountScreen::tapSkip() { SignInPageParts::continueAsGuestIntoApplication(*this); }

}  // namespace kartova
