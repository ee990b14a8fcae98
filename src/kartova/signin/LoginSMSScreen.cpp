#include "kartova/signin/LoginSMSScreen.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/TransportFailure.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/PinCodeView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using LoginSMSThemes = WalkThroughScreenThemes::LoginSMS;
using LoginSMSTexts = WalkThroughScreenLocalization::ThirdPage;

constexpr double kLoginSMSMargin = 24;
constexpr double kLoginSMSPinHeight = 100;
constexpr double kLoginSMSPinWidth = 220;
constexpr double kLoginSMSButtonHeight = 56;
constexpr const char* kLoginSMSVerified = "isMobileVerified";
constexpr const char* kLoginSMSLaunchedBefore = "LaunchedBefore";

std::shared_ptr<AuthAPILayerProtocol> loginSMSAuthLayer() {
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    return api ? api->authAPILayer() : nullptr;
}



}  // namespace

void LoginSMSScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    textLabel = ui::View::make<ui::Label>();
    textLabel->setNumberOfLines(0);
    textLabel->setTextAlignment(ui::TextAlignment::center);
    phoneNumberLabel = ui::View::make<ui::Label>();
    phoneNumberLabel->setTextAlignment(ui::TextAlignment::center);
    pinCodeView = ui::View::make<PinCodeView>(ui::Rect{0, 0, kLoginSMSPinWidth, kLoginSMSPinHeight});
    sendNewCodeButton = ui::View::make<ui::Button>();
    stackView = ui::View::make<ui::StackView>();
    stackView->setAxis(ui::LayoutConstraintAxis::vertical);
    stackView->setAlignment(ui::StackViewAlignment::center);
    stackView->addArrangedSubview(pinCodeView);
    stackView->addArrangedSubview(sendNewCodeButton);
    ui::LayoutConstraint::activate({
        pinCodeView->widthAnchor().constraintEqualToConstant(kLoginSMSPinWidth),
        pinCodeView->heightAnchor().constraintEqualToConstant(kLoginSMSPinHeight),
        sendNewCodeButton->heightAnchor().constraintEqualToConstant(kLoginSMSButtonHeight),
    });
    view().addSubview(textLabel);
    view().addSubview(phoneNumberLabel);
    view().addSubview(stackView);
    KARTOVA_OUTLET(textLabel);
    KARTOVA_OUTLET(phoneNumberLabel);
    KARTOVA_OUTLET(sendNewCodeButton);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(pinCodeView);

    // The button, not the code, stays above the keyboard so that the way to a new code shows.
    setStickToView(sendNewCodeButton);
    const bool small = DeviceClass::screen() == DeviceTypes::iphone5;
    stackView->setSpacing(small ? 20 : 32);
    const double stackHeight = kLoginSMSPinHeight + kLoginSMSButtonHeight + stackView->spacing();
    offsetFromKeyboard = (ui::Screen::main().bounds().height() / 2 - stackHeight) / 2;
    for (const auto& delegate : KovaEventManager::current()->delegates()) {
        delegate->sendScreenName(Json{{"screenName", "Sms authentication screen"}});
    }
}

void LoginSMSScreen::viewWillAppear(bool animated) {
    KovaLoginScreen::viewWillAppear(animated);
    showPhoneNumber();
}

void LoginSMSScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginSMSScreen>(weak.lock());
        if (page) page->pinCodeView->becomeFirstResponder();
    });
}

void LoginSMSScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    const double width = std::max(0.0, bounds.width() - 2 * kLoginSMSMargin);
    const double title = textLabel->isHidden() ? 0 : std::ceil(textLabel->sizeThatFits({width, 1e6}).height);
    const double number = phoneNumberLabel->isHidden() ? 0 : std::ceil(phoneNumberLabel->sizeThatFits({width, 1e6}).height);
    // The number sits right under the title, as one heading.
    const double heading = title + (title > 0 && number > 0 ? 4 : 0) + number;
    const double stackHeight = kLoginSMSPinHeight + kLoginSMSButtonHeight + stackView->spacing();
    const double bar = continueViewIfMade() ? continueViewIfMade()->frame().size.height : 0;
    // Centred in the space above the docked bar, moved by the keyboard handling.
    const double middle = safe.top + (bounds.height() - safe.top - bar) / 2 + constraintFromCenter_;
    // Moved up for the keyboard, the heading still stays below the page's top edge.
    const double top = std::max(safe.top + 8, middle - (heading + stackView->spacing() + stackHeight) / 2);
    textLabel->setFrame({kLoginSMSMargin, top, width, title});
    phoneNumberLabel->setFrame({kLoginSMSMargin, top + heading - number, width, number});
    stackView->setFrame({kLoginSMSMargin, top + heading + stackView->spacing(), width, stackHeight});
}

void LoginSMSScreen::setConstraintConstant(ui::Float constant) {
    const auto accessory = view().inputAccessoryView();
    constraintFromCenter_ = constant - (accessory ? accessory->frame().size.height / 2 : 0);
    view().setNeedsLayout();
}

void LoginSMSScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    setupTextLabel();
    setupPhoneNumberLabel();
    configurePinCodeView();
    setupSendNewCodeButton();
    ui::setAccessibilityIdentifiers(*this);
}

void LoginSMSScreen::setupTextLabel() {
    ThemeBindings::set_text(*textLabel, std::string(LoginSMSTexts::topLabel));
    ThemeBindings::set_font(*textLabel, std::string(LoginSMSThemes::topLabelTextFont));
    ThemeBindings::set_textColor(*textLabel, std::string(LoginSMSThemes::topLabelTextColor));
}

void LoginSMSScreen::setupPhoneNumberLabel() {
    ThemeBindings::set_font(*phoneNumberLabel, std::string(LoginSMSThemes::topLabelTextFont));
    ThemeBindings::set_textColor(*phoneNumberLabel, std::string(LoginSMSThemes::topLabelTextColor));
    // A phone number reads left to right in every language: its digit groups keep their order.
    phoneNumberLabel->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    showPhoneNumber();
}

void LoginSMSScreen::showPhoneNumber() {
    if (!phoneNumberLabel) return;
    const auto number = Manager::getFormattedPhoneNumber();
    phoneNumberLabel->setText(number);
    phoneNumberLabel->setHidden(number.empty());
    view().setNeedsLayout();
}

void LoginSMSScreen::configurePinCodeView() {
    const auto theme = ThemeManager::listDict();
    pinCodeView->setDigitsNumber(kCodeLength);
    pinCodeView->set_digitsColor(std::string(LoginSMSThemes::pinCodeViewDigitsColor));
    pinCodeView->setDashesColor(ThemeManager::UIColorBy(LoginSMSThemes::pinCodeViewDashesColor, theme.get()));
    pinCodeView->setDashesErrorColor(
        ThemeManager::UIColorBy(LoginSMSThemes::pinCodeViewDashesErrorColor, theme.get()));
    pinCodeView->setFontWidthToDashWidthMultiplier(2.5);
    pinCodeView->setDashesThick(1.2);
    pinCodeView->setMessageText(ResourceManager::shared().LocalizedStringBy(LoginSMSTexts::pinCodeViewMessageText));
    pinCodeView->set_messageTextColor(std::string(LoginSMSThemes::pinCodeViewMessageColor));
    pinCodeView->set_digitsFont(std::string(LoginSMSThemes::pinCodeViewDigitsFont));
    pinCodeView->set_messageFont(std::string(LoginSMSThemes::pinCodeViewMessageFont));
    pinCodeView->setPinCodeDelegate(std::dynamic_pointer_cast<LoginSMSScreen>(shared_from_this()));
}

void LoginSMSScreen::setupSendNewCodeButton() {
    sendNewCodeButton->setTitle(std::string(), ui::controlStateNormal);
    auto title = ui::View::make<ui::Label>();
    auto link = ui::View::make<ui::Label>();
    for (const auto& label : {title, link}) {
        label->setTextAlignment(ui::TextAlignment::center);
        label->setUserInteractionEnabled(false);
        ThemeBindings::set_font(*label, std::string(LoginSMSThemes::sendNewCodeButtonFont));
        ThemeBindings::set_textColor(*label, std::string(LoginSMSThemes::sendNewCodeButtonColor));
    }
    ThemeBindings::set_text(*title, std::string(LoginSMSTexts::sendNewCodeTitleText));
    ui::AttributedString underlined(ResourceManager::shared().LocalizedStringBy(LoginSMSTexts::sendNewCodeText));
    ui::TextAttributes underline;
    underline.underlineStyle = ui::UnderlineStyle::single;
    underlined.addAttributes(underline, {0, underlined.length()});
    link->setAttributedText(underlined);
    title->setAccessibilityIdentifier("LoginSMSScreen_sendNewCodeTitleLabel");
    link->setAccessibilityIdentifier("LoginSMSScreen_sendNewCodeLabel");
    sendNewCodeButton->addSubview(title);
    sendNewCodeButton->addSubview(link);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    sendNewCodeButton->addTarget(
        this,
        [weak](ui::Control&) {
            if (const auto page = std::dynamic_pointer_cast<LoginSMSScreen>(weak.lock())) page->scrollToSecondPage();
        },
        ui::touchUpInside);
    // The title line over the underlined link, 10 points apart, filling the button.
    auto& button = *sendNewCodeButton;
    for (const auto& label : {title, link}) label->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        title->topAnchor().constraintEqualTo(button.topAnchor()),
        title->leftAnchor().constraintEqualTo(button.leftAnchor()),
        title->rightAnchor().constraintEqualTo(button.rightAnchor()),
        link->topAnchor().constraintEqualTo(title->bottomAnchor(), 10),
        link->leftAnchor().constraintEqualTo(button.leftAnchor()),
        link->rightAnchor().constraintEqualTo(button.rightAnchor()),
        link->bottomAnchor().constraintEqualTo(button.bottomAnchor()),
    });
}

void LoginSMSScreen::applyCustomization() {
    const auto source = customizationDataSource.lock();
    const auto options = source ? source->customization(*this) : std::nullopt;
    if (!options) return;
    if (const auto* sms = std::get_if<LoginSMSScreenCustomization>(&*options)) {
        textLabel->setHidden(sms->isTitleLabelHidden);
        view().setNeedsLayout();
    }
}

void LoginSMSScreen::setValid(bool valid) {
    if (valid == isValid_) return;
    isValid_ = valid;
    continueView().setEnabled(valid);
}

void LoginSMSScreen::cancelScheduledCheck() {
    ++codeEdits_;
    if (scheduledCheck_) scheduledCheck_(true);
    scheduledCheck_ = nullptr;
}

void LoginSMSScreen::pinCodeDidChangeWithCode(const std::optional<std::string>& /*code*/) {
    // A code edited after its fourth digit is not the code the scheduled check would send.
    cancelScheduledCheck();
    setValid(false);
    pinCodeView->changeStateTo(PinCodeState::normal);
}

void LoginSMSScreen::pinCodeDidFillWithCode(const std::string& code) {
    cancelScheduledCheck();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    scheduledCheck_ = Utilities::delay(kCheckDelay, [weak, code, edits = codeEdits_] {
        const auto page = std::dynamic_pointer_cast<LoginSMSScreen>(weak.lock());
        // Also when the edit came after the delay had already handed the check to the queue.
        if (!page || page->codeEdits_ != edits) return;
        page->scheduledCheck_ = nullptr;
        page->checkCode(code);
    });
}

void LoginSMSScreen::checkCode(const std::string& code) {
    const auto auth = loginSMSAuthLayer();
    if (!auth) return;
    view().setUserInteractionEnabled(false);
    setValid(true);
    pinCodeView->resignFirstResponder();
    if (const auto& button = continueView().continueButton()) button->dotsStartAnimation();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto page = [weak] { return std::dynamic_pointer_cast<LoginSMSScreen>(weak.lock()); };
    verification_ = auth->isSMSCodeVerified(code)
                        .observeOn(rx::QueueScheduler::main())
                        .start(rx::Observer<bool, KovaError>({
                            .value =
                                [page](bool accepted) {
                                    if (const auto self = page()) self->codeChecked(accepted);
                                },
                            .failed =
                                [page](const KovaError& error) {
                                    if (const auto self = page()) self->codeCheckFailed(error);
                                },
                        }));
}

void LoginSMSScreen::codeChecked(bool accepted) {
    if (const auto& button = continueView().continueButton()) button->dotsStopAnimation();
    if (accepted) {
        pinCodeView->resignFirstResponder();
        getTokenAndGoNext();
    } else {
        setValid(false);
        pinCodeView->changeStateTo(PinCodeState::error);
    }
    view().setUserInteractionEnabled(true);
}

void LoginSMSScreen::codeCheckFailed(const KovaError& error) {
    if (const auto& button = continueView().continueButton()) button->dotsStopAnimation();
    setValid(false);
    view().setUserInteractionEnabled(true);
    // Not the shopper's code at fault: the look stays normal and the connection error shows.
    if (isTransportFailure(error)) {
        AlertUtil::showError(ResourceManager::shared().LocalizedStringBy(LoginSMSTexts::networkErrorTitle),
                             ResourceManager::shared().LocalizedStringBy(LoginSMSTexts::networkErrorMessage));
    } else {
        AlertUtil::showError(error.title.value_or(std::string()), error.message);
    }
}

void LoginSMSScreen::getTokenAndGoNext() {
    const auto auth = loginSMSAuthLayer();
    if (!auth) return;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    tokenRequest_ = auth->retrieveToken(true)
                        .observeOn(rx::QueueScheduler::main())
                        .start(rx::Observer<rx::Unit, KovaError>({
                            .failed =
                                [](const KovaError& error) {
                                    AlertUtil::showError(error.title.value_or(std::string()), error.message);
                                },
                            .completed =
                                [weak] {
                                    // Launch routing trusts the flag: it is true only once the
                                    // shopper holds the token too.
                                    Manager::defaultsSave(true, kLoginSMSVerified, DataStorageIdentificators::staticData);
                                    Manager::defaultsSave(true, kLoginSMSLaunchedBefore,
                                                          DataStorageIdentificators::staticData);
                                    const auto page = std::dynamic_pointer_cast<LoginSMSScreen>(weak.lock());
                                    if (!page) return;
                                    if (const auto container = page->delegate.lock()) container->nextScreen(*page, {});
                                },
                            // No answer at all: the connection error.
                            .interrupted =
                                [] {
                                    AlertUtil::showError(
                                        ResourceManager::shared().LocalizedStringBy(LoginSMSTexts::networkErrorTitle),
                                        ResourceManager::shared().LocalizedStringBy(LoginSMSTexts::networkErrorMessage));
                                },
                        }));
}

void LoginSMSScreen::scrollToSecondPage() {
    cancelScheduledCheck();
    pinCodeView->changeStateTo(PinCodeState::normal);
    pinCodeView->clear();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), {pinCodeView.get()}, keyboardShown(), 0.25, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginSMSScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

void LoginSMSScreen::backButtonDidPressed() { scrollToSecondPage(); }

void LoginSMSScreen::touchesBegan(const ui::TouchSet& touches, const ui::Event& /*event*/) {
    if (touches.empty()) return;
    const auto* touched = touches.front()->view();
    if (dynamic_cast<const ui::Button*>(touched) || dynamic_cast<const PinCodeView*>(touched)) return;
    if (pinCodeView->pinCodeTextField()->isFirstResponder()) pinCodeView->resignFirstResponder();
}

}  // namespace kartova
