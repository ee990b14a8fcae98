#include "kartova/signin/RegistrationAccountScreen.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysRegistration.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/RegistrationRules.hpp"
#include "kartova/signin/RegistrationSteps.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using Texts = keys::text::RegistrationAccount;
using PersonalTexts = keys::text::RegistrationPersonalData;
using Themes = keys::theme::RegistrationAccount;
const std::string kAccountPersonalTheme = "Login.WalkThroughScreen.RegistrationPersonalData.";
const std::string kAccountTheme = "Login.WalkThroughScreen.RegistrationAccount.";
constexpr double kAccountMargin = 24;
constexpr double kAccountFieldHeight = 56;
constexpr double kAccountHelperHeight = 40;
constexpr double kAccountErrorGap = 4;

// Between the typed field's error line and the keyboard.
double accountKeyboardClearance() { return DeviceClass::screen() == DeviceTypes::iphone5 ? 32 : 64; }
constexpr double kAccountAgreementHeight = 36;
constexpr double kAccountEyeSize = 32;
// The room the eye takes from the typed text: its own width and a gap before it.
constexpr double kAccountEyeRoom = kAccountEyeSize + 8;
constexpr int kAccountShakes = 4;
constexpr double kAccountKeyboardDelay = 0.25;
constexpr double kAccountToastDuration = 6.0;

std::string accountText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void RegistrationAccountScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    textStackView = ui::View::make<ui::View>();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    emailField = MaterialDesignTextField::make();
    passwordField = MaterialDesignTextField::make();
    bottomLabel = ui::View::make<ui::Label>();
    agreementButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    secureInputButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    textStackView->addSubview(emailField);
    textStackView->addSubview(passwordField);
    textStackView->addSubview(secureInputButton);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{topLabel, middleLabel, textStackView,
                                                                   agreementButton, bottomLabel}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(middleLabel);
    KARTOVA_OUTLET(emailField);
    KARTOVA_OUTLET(passwordField);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(textStackView);
    KARTOVA_OUTLET(bottomLabel);
    KARTOVA_OUTLET(agreementButton);
    KARTOVA_OUTLET(secureInputButton);
    stackSpacing_ = DeviceClass::screen() == DeviceTypes::iphone5 ? 28 : 40;
    offsetFromKeyboard = accountKeyboardClearance();
    // The password field stays above the keyboard while either field is typed in: under an
    // e-mail address being corrected it is not left behind the bar.
    setStickToView(passwordField);
}

void RegistrationAccountScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    initTopLabel();
    ThemeBindings::set_text(*middleLabel, std::string(Texts::registrationPhaseText));
    ThemeBindings::set_textColor(*middleLabel, kAccountPersonalTheme + "RegistrationPhaseTextColor");
    ThemeBindings::set_font(*middleLabel, kAccountPersonalTheme + "RegistrationPhaseTextFont");
    ThemeBindings::set_text(*bottomLabel, std::string(Texts::bottomText));
    ThemeBindings::set_textColor(*bottomLabel, kAccountPersonalTheme + "RegistrationPhaseTextColor");
    ThemeBindings::set_font(*bottomLabel, kAccountPersonalTheme + "AgreementTextFont");
    for (auto* label : {middleLabel.get(), bottomLabel.get()}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    initFields();
    initAgreementButton();
    initSecureInputButton();
    checkForData();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void RegistrationAccountScreen::initTopLabel() {
    std::string firstName;
    if (const auto auth = CustomizationLayer::current()->authManager()) {
        if (const auto profile = auth->profile(); profile && profile->contains("firstName") &&
                                                  (*profile)["firstName"].is_string()) {
            firstName = CredentialRules::trimmed((*profile)["firstName"].get<std::string>());
        }
    }
    topLabel->setText(accountText(Texts::titleTextPrefix) + firstName + accountText(Texts::titleTextPostfix));
    ThemeBindings::set_textColor(*topLabel, kAccountPersonalTheme + "TitleTextColor");
    ThemeBindings::set_font(*topLabel, kAccountPersonalTheme + "TitleTextFont");
    topLabel->setNumberOfLines(0);
    topLabel->setTextAlignment(ui::TextAlignment::center);
}

void RegistrationAccountScreen::initFields() {
    const std::string personal = kAccountPersonalTheme;
    RegistrationSteps::styleField(*emailField,
                                  {std::string(Themes::accountNameTextColor), std::string(Themes::accountNameTextFont),
                                   personal + "PassportIDPlaceholderColor", personal + "PassportIDPlaceholderFont",
                                   personal + "PassportIDErrorFont", std::string(Themes::accountNameActiveBorderColor),
                                   std::string(Themes::accountNameInactiveBorderColor)},
                                  Texts::accountNamePlaceholderText);
    RegistrationSteps::styleField(*passwordField,
                                  {personal + "LastNameTextColor", personal + "LastNameTextFont",
                                   personal + "PassportIDPlaceholderColor", personal + "PassportIDPlaceholderFont",
                                   personal + "PassportIDErrorFont", std::string(Themes::passwordActiveBorderColor),
                                   std::string(Themes::passwordInactiveBorderColor)},
                                  Texts::passwordPlaceholderText);
    emailField->setKeyboardType(ui::KeyboardType::emailAddress);
    emailField->setAutocapitalizationType(ui::AutocapitalizationType::none);
    passwordField->setKeyboardType(ui::KeyboardType::asciiCapable);
    passwordField->setSecureTextEntry(true);
    // The show button stands at the field's trailing end, the left one right to left: there the
    // password starts from the reading side, clear of it, as its title does.
    if (Utilities::isRTL()) passwordField->setTextAlignment(ui::TextAlignment::right);
    textFields = {emailField, passwordField};
    int index = 0;
    for (const auto& field : textFields) {
        field->setDelegate(this);
        field->setTag(1000 + index++);
        field->setReturnKeyType(ui::ReturnKeyType::next);
        ThemeBindings::set_tintColor(*field, std::string(keys::theme::WalkThrough::textCursorColor));
    }
    textFields.back()->setReturnKeyType(ui::ReturnKeyType::done);
}

void RegistrationAccountScreen::initAgreementButton() {
    auto& button = *agreementButton;
    ThemeBindings::_setTitle(button, std::string(PersonalTexts::agreementText), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(button, kAccountPersonalTheme + "AgreementTextColor", ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), kAccountPersonalTheme + "AgreementTextFont");
    button.titleLabel().setAdjustsFontSizeToFitWidth(true);
    const auto& resources = ResourceManager::shared();
    if (auto unticked = resources.UIImageBy("Login.WalkThroughScreen.RegistrationCombined.UncheckedBox", false)) {
        button.setImage(unticked, ui::controlStateNormal);
    }
    if (auto ticked = resources.UIImageBy("Login.WalkThroughScreen.RegistrationCombined.CheckedBox", false)) {
        button.setImage(ticked, ui::controlStateSelected);
    }
    SignInPageParts::styleTickBox(button);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    button.addTarget(this, [weak](ui::Control&) {
        if (const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock())) page->tapAgree();
    }, ui::touchUpInside);
}

void RegistrationAccountScreen::initSecureInputButton() {
    ThemeBindings::_setImage(*secureInputButton, std::string(Themes::passwordSecureInputOnIcon), ui::controlStateNormal);
    secureInputButton->setAlpha(0);
    secureInputButton->setUserInteractionEnabled(false);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    secureInputButton->addTarget(this, [weak](ui::Control&) {
        if (const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock())) page->toggleSecureInput();
    }, ui::touchUpInside);
}

void RegistrationAccountScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth || !auth->registrationData().is_object()) return;
    const auto& form = auth->registrationData();
    const auto account = form.find("account");
    if (account == form.end() || !account->is_object()) return;
    const auto text = [&](const char* key) {
        const auto it = account->find(key);
        return it != account->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    emailField->setText(text("username"));
    passwordField->setText(text("password"));
    // Judged again on this page: another page's verdict says nothing of these texts.
    validateEmail(false);
    validatePassword();
    updateContinueState();
}

void RegistrationAccountScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const double width = std::max(0.0, view().bounds().width() - 2 * kAccountMargin);
    // Under each field the room of one error line, or of all the lines of the error it shows
    // (the address-taken message wraps on a narrow phone).
    const auto roomUnder = [width](const MaterialDesignTextField& box) {
        const double line = MaterialDesignTextField::kErrorLineHeight;
        if (!box.isShowingError()) return line;
        const double text = box.errorLabel().sizeThatFits({std::max(0.0, width - 2 * box.horizontalTextInset), 1000}).height;
        return std::max(line, text + kAccountErrorGap);
    };
    const double field = kAccountFieldHeight + roomUnder(*emailField);
    const double passwordTopBefore = passwordField->frame().minY();
    emailField->setFrame({0, 0, width, kAccountFieldHeight});
    passwordField->setFrame({0, field, width, kAccountFieldHeight});
    const bool rtl = Utilities::isRTL();
    secureInputButton->setFrame({rtl ? 0 : width - kAccountEyeSize, field + (kAccountFieldHeight - kAccountEyeSize) / 2,
                                 kAccountEyeSize, kAccountEyeSize});
    // The eye lies over the field's end: the typed dots keep clear of it.
    passwordField->leftOverlayWidth = rtl ? kAccountEyeRoom : 0;
    passwordField->rightOverlayWidth = rtl ? 0 : kAccountEyeRoom;
    double inner = field + kAccountFieldHeight + roomUnder(*passwordField);
    // An error of more lines under the password is kept above the keyboard too.
    const double before = offsetFromKeyboard;
    offsetFromKeyboard = accountKeyboardClearance() + roomUnder(*passwordField) - MaterialDesignTextField::kErrorLineHeight;
    // The password moved (an error of more lines above it) or its room below changed: it is
    // placed above the keyboard again.
    const bool resized = offsetFromKeyboard != before || std::abs(passwordTopBefore - field) > 0.5;
    if (helperText) {
        helperText->setFrame({0, inner, width, kAccountHelperHeight});
        inner += kAccountHelperHeight;
    }
    RegistrationSteps::layoutColumn(view(), *stackView,
                                    {{topLabel.get(), RegistrationSteps::textHeight(*topLabel, width)},
                                     {middleLabel.get(), RegistrationSteps::textHeight(*middleLabel, width)},
                                     {textStackView.get(), inner},
                                     {agreementButton.get(), kAccountAgreementHeight},
                                     {bottomLabel.get(), RegistrationSteps::textHeight(*bottomLabel, width)}},
                                    stackSpacing_ / 2, kAccountMargin, centerConstraint_);
    RegistrationSteps::fadeAboveSafeArea(view(), {topLabel.get(), middleLabel.get()});
    RegistrationSteps::fadeUnderContinueBar(*this, {helperText.get(), agreementButton.get(), bottomLabel.get()});
    if (resized) centerTextField();
}

void RegistrationAccountScreen::centerTextField() {
    KovaLoginScreen::centerTextField();
    view().setNeedsLayout();
}

void RegistrationAccountScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    if (!needsBecomeFirstResponder) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0.3, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock());
        if (page && page->emailField->text().empty()) page->emailField->becomeFirstResponder();
    });
}

void RegistrationAccountScreen::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(Texts::continueButtonText), ui::controlStateNormal);
}

std::vector<ui::Responder*> RegistrationAccountScreen::formResponders() const {
    return {emailField.get(), passwordField.get()};
}

// --- Checks and editing --------------------------------------------------------------------------

bool RegistrationAccountScreen::validateEmail(bool showError) {
    const std::string text = emailField->text();
    isEmailValid_ = CredentialRules::emailIsValid(text);
    if (!isEmailValid_ && showError) {
        emailField->showError(accountText(text.empty() ? PersonalTexts::emptyErrorText : Texts::accountNameErrorText));
        view().setNeedsLayout();
    }
    return isEmailValid_;
}

bool RegistrationAccountScreen::validatePassword() {
    isPasswordValid_ = CredentialRules::newPasswordIsValid(passwordField->text());
    return isPasswordValid_;
}

void RegistrationAccountScreen::updateContinueState() {
    continueView().setEnabled(!checking_ && isEmailValid_ && isPasswordValid_);
}

bool RegistrationAccountScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                       const std::string& replacement) {
    const bool passwordHadText = !passwordField->text().empty();
    field.setText(ui::replacingRange(field.text(), range, replacement));
    if (&field == emailField.get()) {
        emailField->hideError();
        view().setNeedsLayout();
    }
    if (&field == passwordField.get()) {
        // The eye shows once there is something to show.
        const bool visible = passwordHadText || !passwordField->text().empty();
        secureInputButton->setAlpha(visible ? 1 : 0);
        secureInputButton->setUserInteractionEnabled(visible);
    }
    validateEmail(false);
    validatePassword();
    updateContinueState();
    return false;
}

bool RegistrationAccountScreen::textFieldShouldReturn(ui::TextField& field) {
    if (&field == emailField.get()) {
        if (!validateEmail(true)) return false;
        emailField->hideError();
        view().setNeedsLayout();
        passwordField->becomeFirstResponder();
        return true;
    }
    if (&field == passwordField.get()) {
        if (!validatePassword()) return false;
        if (validateEmail(false)) goNext();
        return true;
    }
    return true;
}

void RegistrationAccountScreen::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field != passwordField.get()) return;
    showPasswordHelperText();
}

void RegistrationAccountScreen::showPasswordHelperText() {
    if (helperText) return;
    helperText = ui::View::make<ui::Label>();
    helperText->setNumberOfLines(0);
    helperText->setText(RegistrationRules::passwordHint());
    ThemeBindings::set_font(*helperText, kAccountPersonalTheme + "PasswordHelperTextFont");
    ThemeBindings::set_textColor(*helperText, kAccountPersonalTheme + "PasswordHelperTextColor");
    helperText->setAccessibilityIdentifier("RegistrationAccountScreen_helperText");
    textStackView->addSubview(helperText);
    view().setNeedsLayout();
}

void RegistrationAccountScreen::toggleSecureInput() {
    passwordField->setSecureTextEntry(!passwordField->isSecureTextEntry());
    const bool hidden = passwordField->isSecureTextEntry();
    ThemeBindings::_setImage(*secureInputButton,
                             std::string(hidden ? Themes::passwordSecureInputOnIcon : Themes::passwordSecureInputOffIcon),
                             ui::controlStateNormal);
}

void RegistrationAccountScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (&field == emailField.get()) {
        if (validateEmail(true)) emailField->hideError();
        view().setNeedsLayout();
    } else if (&field == passwordField.get()) {
        if (!passwordField->isSecureTextEntry()) toggleSecureInput();
        secureInputButton->setAlpha(0);
        secureInputButton->setUserInteractionEnabled(false);
    }
    validateEmail(false);
    validatePassword();
    updateContinueState();
}

void RegistrationAccountScreen::tapAgree() {
    agreementButton->setSelected(!agreementButton->isSelected());
    if (agreementButton->isSelected()) {
        if (const auto auth = CustomizationLayer::current()->authManager()) auth->setSubscriptions();
    }
    ViewAnimations::check(view(), formResponders(), false, kAccountKeyboardDelay, nullptr);
}

// --- Continue ------------------------------------------------------------------------------------

void RegistrationAccountScreen::continueViewDidTouch() { goNext(); }

void RegistrationAccountScreen::goNext() {
    if (checking_) return;
    const bool emailValid = validateEmail(true);
    const bool passwordValid = validatePassword();
    KovaEventManager::current()->sendRawEvent("password_validation", Json::object());
    if (!emailValid) ViewAnimations::shakeFor(*emailField, kAccountShakes);
    if (!passwordValid) {
        showPasswordHelperText();
        ViewAnimations::shakeFor(*passwordField, kAccountShakes);
    }
    if (!emailValid || !passwordValid) return;
    const auto layer = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = layer ? layer->authAPILayer() : nullptr;
    if (!auth) return;
    const std::string email = CredentialRules::normalizedEmail(emailField->text());
    const std::string password = passwordField->text();
    // The bar keeps its dots until the backend answers: a second tap sends nothing.
    setBusy(true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto answered = std::make_shared<bool>(false);
    auth->userExists(email)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<bool, KovaError>({
            .value =
                [weak, email, password, answered](bool exists) {
                    *answered = true;
                    const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock());
                    if (!page) return;
                    page->setBusy(false);
                    if (exists) {
                        page->showMessageForUsernameExist();
                    } else {
                        page->checkedAvailable(email, password);
                    }
                },
            .failed =
                [weak, answered](const KovaError& error) {
                    *answered = true;
                    const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock());
                    if (!page) return;
                    page->setBusy(false);
                    page->serverCheckFailed(error);
                },
            .interrupted =
                [weak, answered] {
                    if (*answered) return;
                    if (const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock())) {
                        page->setBusy(false);
                        page->serverCheckFailed(KovaError::badServerResponse());
                    }
                },
        }));
}

void RegistrationAccountScreen::setBusy(bool busy) {
    checking_ = busy;
    showPageWaiting(busy);
    updateContinueState();
    if (!busy) RegistrationSteps::dockContinueBar(*this);
}

void RegistrationAccountScreen::serverCheckFailed(const KovaError& error) {
    AlertUtil::showError(std::string(), error.message);
    ToastStyle style;
    style.backgroundColor = ui::Color::black();
    style.verticalPadding = 20;
    style.messageAlignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    style.shadowOpacity = 1.0F;
    Toast::makeToast(*stackView, accountText(WalkThroughScreenLocalization::EmailAddressPassword::serverErrorText),
                     kAccountToastDuration, ToastPosition::bottom, std::nullopt, nullptr, style, nullptr);
}

void RegistrationAccountScreen::checkedAvailable(const std::string& email, const std::string& password) {
    if (agreementButton->isSelected()) KovaEventManager::current()->sendRawEvent("newsletter_turn_on", Json::object());
    if (const auto auth = CustomizationLayer::current()->authManager()) {
        auth->setAccountUsername(email, password);
        auth->setEmail(email);
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kAccountKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock());
        if (!page) return;
        const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer();
        if (!views || !views->needToRegister(*page)) {
            if (const auto container = page->delegate.lock()) container->nextScreen(*page, {});
            return;
        }
        page->setBusy(true);
        RegistrationSteps::signUp(
            *page,
            [](KovaLoginScreen& screen) {
                if (const auto auth = CustomizationLayer::current()->authManager()) auth->setRegistrationData(Json::object());
                RegistrationSteps::launchAsRegistered(screen, [](KovaLoginScreen& done) {
                    if (auto* account = dynamic_cast<RegistrationAccountScreen*>(&done)) account->setBusy(false);
                });
            },
            [](KovaLoginScreen& screen) {
                if (auto* account = dynamic_cast<RegistrationAccountScreen*>(&screen)) account->setBusy(false);
            });
    });
}

void RegistrationAccountScreen::showMessageForUsernameExist() {
    emailField->becomeFirstResponder();
    continueView().setEnabled(false);
    // A tap on the message leads to the sign-in; the field's error line carries the tap.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock())) page->goToLoginScreen();
    });
    emailField->hideError();
    emailField->showErrorWithKey(std::string(PersonalTexts::messageForUsernameExists), std::nullopt, tap);
    view().setNeedsLayout();
}

void RegistrationAccountScreen::goToLoginScreen() { backButtonDidPressed(); }

void RegistrationAccountScreen::backButtonDidPressed() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kAccountKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

}  // namespace kartova
