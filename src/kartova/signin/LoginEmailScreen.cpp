#include "kartova/signin/LoginEmailScreen.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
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
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {
namespace {

using EntryThemes = WalkThroughScreenThemes::LoginEmail;
using EntryTexts = keys::text::LoginEmail;

constexpr double kEmailPageMargin = 24;
constexpr double kEmailPageFieldHeight = 56;
constexpr double kEmailPageButtonHeight = 36;
constexpr double kEmailPageFocusDelay = 0.3;

std::string emailPageText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void LoginEmailScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    emailTextField = MaterialDesignTextField::make();
    skipButton = ui::View::make<ui::Button>();
    stackView->addSubview(emailTextField);
    stackView->addSubview(skipButton);
    view().addSubview(stackView);
    KARTOVA_OUTLET(emailTextField);
    KARTOVA_OUTLET(skipButton);
    KARTOVA_OUTLET(stackView);
    // The keyboard manager keeps the skip button clear of the keyboard.
    setStickToView(skipButton);
    // Clear of the Continue bar that rides on the keyboard, not only of the keyboard.
    offsetFromKeyboard = SignInPageParts::keyboardClearance();
    checkForData();
}

void LoginEmailScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    const Json* form = auth ? &auth->registrationData() : nullptr;
    if (form && form->is_object() && form->contains("email") && (*form)["email"].is_string()) {
        emailTextField->setText((*form)["email"].get<std::string>());
    } else {
        emailTextField->setText(std::string());
    }
    continueView().setEnabled(CredentialRules::emailIsValid(emailTextField->text()));
}

void LoginEmailScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    setupEmailTextField();
    setupSkipButton();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginEmailScreen::setupEmailTextField() {
    auto& field = *emailTextField;
    ThemeBindings::set_textColor(field, std::string(EntryThemes::inputTextFieldColor));
    ThemeBindings::set_font(field, std::string(EntryThemes::inputTextFieldFont));
    ThemeBindings::set_tintColor(field, std::string(keys::theme::WalkThrough::textCursorColor));
    ThemeBindings::set_borderActiveColor(field, std::string(EntryThemes::inputViewActiveBorderColor));
    ThemeBindings::set_borderInactiveColor(field, std::string(EntryThemes::inputViewInactiveBorderColor));
    ThemeBindings::set_placeholderFont(field, std::string(EntryThemes::inputPlaceholderFont));
    ThemeBindings::set_placeholderColor(field, std::string(EntryThemes::inputPlaceholderColor));
    ThemeBindings::set_errorFont(field, std::string(EntryThemes::inputErrorFont));
    ThemeBindings::set_errorTextColor(field, std::string(EntryThemes::inputErrorColor));
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setKeyboardType(ui::KeyboardType::emailAddress);
    field.setAutocapitalizationType(ui::AutocapitalizationType::none);
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setReturnKeyType(ui::ReturnKeyType::next);
    field.setPlaceholder(emailPageText(EntryTexts::emailPlaceholderText));
    field.setDelegate(this);
}

void LoginEmailScreen::setupSkipButton() {
    SignInPageParts::styleTextButton(*skipButton, EntryTexts::skipButtonText, EntryThemes::skipBottomLabelTextColor,
                                     EntryThemes::skipBottomLabelTextFont);
    skipButton->addTarget(this, SignInPageParts::action(weak_from_this(), &LoginEmailScreen::skipTapped),
                          ui::touchUpInside);
}

void LoginEmailScreen::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(EntryTexts::continueButtonText), ui::controlStateNormal);
}

void LoginEmailScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const double width = std::max(0.0, bounds.width() - 2 * kEmailPageMargin);
    emailTextField->setFrame({0, 0, width, kEmailPageFieldHeight});
    const double skipTop = kEmailPageFieldHeight + MaterialDesignTextField::kErrorLineHeight + 16;
    skipButton->setFrame({0, skipTop, width, kEmailPageButtonHeight});
    const double height = skipTop + kEmailPageButtonHeight;
    stackView->setFrame({kEmailPageMargin, centredFormTop(height), width, height});
}

void LoginEmailScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    focusLater(kEmailPageFocusDelay, emailTextField);
}

std::vector<ui::Responder*> LoginEmailScreen::formResponders() const { return {emailTextField.get()}; }

bool LoginEmailScreen::validate(const std::string& email, bool showingError) {
    if (CredentialRules::emailIsValid(email)) return true;
    if (showingError) {
        emailTextField->showError(emailPageText(email.empty() ? EditUserPopupLocalized::emptyErrorText
                                                              : EntryTexts::emailErrorText));
    }
    return false;
}

bool LoginEmailScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) {
    // The page applies the change itself (the field must not apply it a second time).
    field.setText(ui::replacingRange(field.text(), range, replacement));
    continueView().setEnabled(CredentialRules::emailIsValid(field.text()));
    return false;
}

bool LoginEmailScreen::textFieldShouldReturn(ui::TextField& field) {
    if (!validate(field.text(), true)) return false;
    emailTextField->hideError();
    continueToNextScreen();
    return true;
}

void LoginEmailScreen::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (&field != emailTextField.get()) return;
    const bool valid = CredentialRules::emailIsValid(field.text());
    if (valid) emailTextField->hideError();
    continueView().setEnabled(valid);
}

void LoginEmailScreen::continueViewDidTouch() {
    if (!validate(emailTextField->text(), true)) {
        ViewAnimations::shakeFor(*emailTextField, 4);
        return;
    }
    emailTextField->hideError();
    continueToNextScreen();
}

void LoginEmailScreen::continueToNextScreen() {
    // One question at a time: the Next key does not send a second one while the first runs.
    if (asking_) return;
    const auto layer = CustomizationLayer::current();
    const auto api = layer->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!auth) return;
    const std::string email = CredentialRules::normalizedEmail(emailTextField->text());
    if (const auto manager = layer->authManager()) {
        auto& form = manager->registrationData();
        if (!form.is_object()) form = Json::object();
        form["email"] = email;
    }
    asking_ = true;
    showBarWaiting(true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto page = [weak] { return std::dynamic_pointer_cast<LoginEmailScreen>(weak.lock()); };
    auto stop = [page] {
        const auto self = page();
        if (!self) return;
        self->asking_ = false;
        self->showBarWaiting(false);
    };
    existsRequest_ = auth->userExists(email)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<bool, KovaError>({
            .value =
                [page](bool exists) {
                    const auto self = page();
                    if (!self) return;
                    const LoginScreenData with{{LoginScreenDataKeys::segueNumber, exists ? 0 : 1}};
                    if (const auto container = self->delegate.lock()) container->nextScreen(*self, with);
                },
            .failed =
                [page, stop](const KovaError& error) {
                    stop();
                    const auto self = page();
                    if (!self) return;
                    // The shopper is told the check did not go through and may send it again.
                    SignInPageParts::showToast(
                        *self->stackView,
                        emailPageText(WalkThroughScreenLocalization::EmailAddressPassword::serverErrorText));
                    Utilities::printError(error.message, Json::object(), "Did fail to check the e-mail address");
                },
            .completed = stop,
            // The HTTP client ends a load that got no answer at all interrupted.
            .interrupted =
                [page, stop] {
                    stop();
                    const auto self = page();
                    if (!self) return;
                    SignInPageParts::showToast(
                        *self->stackView,
                        emailPageText(WalkThroughScreenLocalization::EmailAddressPassword::serverErrorText));
                    Utilities::print("Did fail to check the e-mail address: no answer");
                },
        }));
}

void LoginEmailScreen::skipTapped() { SignInPageParts::continueAsGuestIntoApplication(*this); }

void LoginEmailScreen::backButtonDidPressed() {
    if (const auto container = delegate.lock()) container->previousScreen(*this);
}

}  // namespace kartova
