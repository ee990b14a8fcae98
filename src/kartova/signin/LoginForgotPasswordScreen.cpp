#include "kartova/signin/LoginForgotPasswordScreen.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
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
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using ForgotThemes = WalkThroughScreenThemes::ForgotPassword;
using ForgotTexts = keys::text::ForgotPassword;

constexpr double kForgotMargin = 24;
constexpr double kForgotFieldHeight = 56;
constexpr double kForgotFocusDelay = 0.3;
constexpr double kForgotKeyboardDelay = 0.25;
constexpr int kForgotShakes = 4;

std::string forgotText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void LoginForgotPasswordScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    emailField = MaterialDesignTextField::make();
    stackView->addSubview(topLabel);
    stackView->addSubview(middleLabel);
    stackView->addSubview(emailField);
    view().addSubview(stackView);
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(middleLabel);
    KARTOVA_OUTLET(emailField);
    KARTOVA_OUTLET(stackView);
    stackSpacing_ = useRoomySpacing();
}

void LoginForgotPasswordScreen::setupUI() {
    setupPageBackground(ForgotThemes::view);
    ElementCustomization::setCustomization(*topLabel, ForgotThemes::topLabel);
    ThemeBindings::set_text(*topLabel, std::string(ForgotTexts::forgotPasswordTitle));
    ElementCustomization::setCustomization(*middleLabel, ForgotThemes::middleLabel);
    ThemeBindings::set_text(*middleLabel, std::string(ForgotTexts::forgotPasswordText));
    for (auto* label : {topLabel.get(), middleLabel.get()}) {
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    configureEmailField();
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginForgotPasswordScreen::configureEmailField() {
    auto& field = *emailField;
    field.setDelegate(this);
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setKeyboardType(ui::KeyboardType::emailAddress);
    field.setAutocapitalizationType(ui::AutocapitalizationType::none);
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setReturnKeyType(ui::ReturnKeyType::done);
    ElementCustomization::setCustomization(field, ForgotThemes::emailField);
    keepTextOffTheBox(field);
    ThemeBindings::set_placeholder(field, std::string(ForgotTexts::forgotPasswordEmailPlaceholderText));
}

void LoginForgotPasswordScreen::applyCustomization() {
    const auto source = customizationDataSource.lock();
    const auto options = source ? source->customization(*this) : std::nullopt;
    if (!options) return;
    if (const auto* forgot = std::get_if<LoginForgotPasswordScreenCustomization>(&*options)) {
        topLabel->setHidden(forgot->isTitleLabelHidden);
        view().setNeedsLayout();
    }
}

void LoginForgotPasswordScreen::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(ForgotTexts::forgotPasswordButtonText), ui::controlStateNormal);
}

void LoginForgotPasswordScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const double width = std::max(0.0, bounds.width() - 2 * kForgotMargin);
    double y = 0;
    auto place = [&](ui::View& part, double height) {
        if (part.isHidden()) return;
        part.setFrame({0, y, width, height});
        y += height + stackSpacing_;
    };
    auto textHeight = [&](const ui::Label& label) { return std::ceil(label.sizeThatFits({width, 1e6}).height); };
    place(*topLabel, textHeight(*topLabel));
    place(*middleLabel, textHeight(*middleLabel));
    place(*emailField, kForgotFieldHeight);
    const double height = std::max(0.0, y - stackSpacing_) + MaterialDesignTextField::kErrorLineHeight;
    stackView->setFrame({kForgotMargin, centredFormTop(height), width, height});
}

void LoginForgotPasswordScreen::viewWillAppear(bool animated) {
    KovaLoginScreen::viewWillAppear(animated);
    emailField->setText(email);
}

void LoginForgotPasswordScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(kForgotFocusDelay, [weak] {
        if (const auto page = std::dynamic_pointer_cast<LoginForgotPasswordScreen>(weak.lock())) page->makeFirstResponder();
    });
}

void LoginForgotPasswordScreen::makeFirstResponder() {
    if (emailField->text().empty()) {
        emailField->becomeFirstResponder();
        return;
    }
    if (!validateEmail(true)) return;
    continueView().setEnabled(true);
    emailField->becomeFirstResponder();
}

std::vector<ui::Responder*> LoginForgotPasswordScreen::formResponders() const { return {emailField.get()}; }

// --- The address -------------------------------------------------------------------------------

bool LoginForgotPasswordScreen::validateEmail(bool showError) {
    if (CredentialRules::emailIsValid(emailField->text())) {
        emailSentState_ = true;
        return true;
    }
    if (showError) {
        emailField->showError(forgotText(emailField->hasText() ? WalkThroughScreenLocalization::EmailAddress::emailErrorText
                                                               : EditUserPopupLocalized::emptyErrorText));
    }
    return false;
}

bool LoginForgotPasswordScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                       const std::string& replacement) {
    continueView().setEnabled(CredentialRules::emailIsValid(ui::replacingRange(field.text(), range, replacement)));
    return true;
}

bool LoginForgotPasswordScreen::textFieldShouldReturn(ui::TextField&) {
    if (!validateEmail(true)) return false;
    emailField->hideError();
    sendRequest();
    return true;
}

void LoginForgotPasswordScreen::textFieldDidEndEditing(ui::TextField&, ui::TextFieldDidEndEditingReason) {
    if (validateEmail(false)) continueView().setEnabled(true);
}

// --- The reset request -------------------------------------------------------------------------

void LoginForgotPasswordScreen::continueViewDidTouch() { sendRequest(); }

void LoginForgotPasswordScreen::sendRequest() {
    if (!validateEmail(true)) {
        ViewAnimations::shakeFor(*emailField, kForgotShakes);
        return;
    }
    // One request at a time: Done while the first runs sends nothing more.
    if (sending_) return;
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!auth) return;
    sending_ = true;
    continueView().showLoading();
    for (const auto& receiver : KovaEventManager::current()->delegates()) {
        receiver->sendEvent("send_new_password_button", Json::object());
    }
    const std::string address = CredentialRules::normalizedEmail(emailField->text());
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auth->restorePassword(address, [weak, address](bool success, std::optional<PlatformError> error) {
        const auto page = std::dynamic_pointer_cast<LoginForgotPasswordScreen>(weak.lock());
        if (!page) return;
        page->sending_ = false;
        page->continueView().hideLoading();
        if (success) {
            // The pages after this one (the new password, the sign-in) know whom it was for.
            if (const auto manager = CustomizationLayer::current()->authManager()) {
                auto& form = manager->registrationData();
                if (!form.is_object()) form = Json::object();
                form["email"] = address;
            }
            page->nextScreen();
            return;
        }
        Utilities::printError(error ? error->localizedDescription : std::string("no answer"), Json::object(),
                              "failed to send forgot password email");
        page->emailField->showError(forgotText(ForgotTexts::forgotPasswordEmailErrorText));
    });
}

void LoginForgotPasswordScreen::nextScreen() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {emailField.get()}, false, kForgotKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginForgotPasswordScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->nextScreen(*page, {});
    });
}

void LoginForgotPasswordScreen::backButtonDidPressed() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {emailField.get()}, false, kForgotKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginForgotPasswordScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

LoginScreenData LoginForgotPasswordScreen::fetchDataForNextScreen() {
    LoginScreenData data{{LoginScreenDataKeys::email, CredentialRules::normalizedEmail(emailField->text())}};
    if (emailSentState_) data[LoginScreenDataKeys::signal] = *emailSentState_;
    return data;
}

LoginScreenData LoginForgotPasswordScreen::fetchDataForPreviousScreen() {
    return {{LoginScreenDataKeys::email, CredentialRules::normalizedEmail(emailField->text())},
            {LoginScreenDataKeys::enableBackButton, true}};
}

}  // namespace kartova
