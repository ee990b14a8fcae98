#include "kartova/signin/RegistrationAddressScreen.hpp"

#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysRegistration.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/RegistrationSteps.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {
namespace {

using AddressTexts = keys::text::RegistrationAddress;
using AddressThemes = keys::theme::RegistrationAddress;
constexpr double kAddressMargin = 24;
constexpr double kAddressSkipHeight = 36;
constexpr double kAddressKeyboardDelay = 0.25;

Json addressParams(const KovaAddressPopupViewModel& model) {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
    return Json{{"zip", text(model.zip)},       {"house", text(model.house)}, {"apartment", text(model.apartment)},
                {"city", text(model.city)},     {"street", text(model.street)}, {"floor", text(model.floor)},
                {"location", text(model.location)}, {"is_active", true}};
}

}  // namespace

void RegistrationAddressScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    topLabel = ui::View::make<ui::Label>();
    middleLabel = ui::View::make<ui::Label>();
    container = ui::View::make<ui::View>();
    skipButton = ui::View::make<ui::Button>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{topLabel, middleLabel, container, skipButton}) {
        view().addSubview(part);
    }
    KARTOVA_OUTLET(topLabel);
    KARTOVA_OUTLET(middleLabel);
    KARTOVA_OUTLET(container);
    KARTOVA_OUTLET(skipButton);
    // Room for the error line under the form's last row.
    offsetFromKeyboard = MaterialDesignTextField::kErrorLineHeight;
    setState(AddressState::notAllowChecking);
}

void RegistrationAddressScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    initAddressView();
    for (auto& [label, text, color, font] :
         {std::tuple{topLabel.get(), AddressTexts::titleText, AddressThemes::titleTextColor, AddressThemes::titleTextFont},
          std::tuple{middleLabel.get(), AddressTexts::registrationPhaseText, AddressThemes::registrationPhaseTextColor,
                     AddressThemes::registrationPhaseTextFont}}) {
        ThemeBindings::set_text(*label, std::string(text));
        ThemeBindings::set_textColor(*label, std::string(color));
        ThemeBindings::set_font(*label, std::string(font));
        label->setNumberOfLines(0);
        label->setTextAlignment(ui::TextAlignment::center);
    }
    ThemeBindings::_setTitle(*skipButton, std::string(WalkThroughScreenLocalization::EmailAddress::skipButtonText),
                             ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*skipButton, std::string(WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextColor),
                                  ui::controlStateNormal);
    ThemeBindings::set_font(skipButton->titleLabel(), std::string(WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextFont));
    ButtonExtensions::underline(*skipButton);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    skipButton->addTarget(this, [weak](ui::Control&) {
        if (const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock())) page->tapSkip();
    }, ui::touchUpInside);
    checkForData();
    setState(state_);
    ui::setAccessibilityIdentifiers(*this);
    continueView().setAccessibilityIdentifier("continueButton");
    view().setNeedsLayout();
}

void RegistrationAddressScreen::initAddressView() {
    if (addressView) return;
    auto model = std::make_shared<KovaAddressPopupViewModel>(std::nullopt, false);
    const auto profile = CustomizationLayer::current()->profileCustomizationLayer();
    addressView = profile ? profile->getCustomAddressPopupView(model) : nullptr;
    if (!addressView) return;
    addressView->readyDelegate = std::dynamic_pointer_cast<ReadyToValidateDelegate>(shared_from_this());
    addressView->setupFieldsAndPipelines();
    addressView->setViewLocation(DefaultAddressPopup::Location::Registration);
    ui::setAccessibilityIdentifiers(*addressView);
    container->addSubview(addressView);
}

void RegistrationAddressScreen::checkForData() {
    const auto auth = CustomizationLayer::current()->authManager();
    if (!addressView || !auth || !auth->registrationData().is_object()) return;
    const auto& form = auth->registrationData();
    const auto address = form.find("address");
    if (address == form.end() || !address->is_object()) return;
    const auto text = [&](const char* key) {
        const auto it = address->find(key);
        return it != address->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    addressView->zipCode->setText(text("zip"));
    addressView->house->setText(text("house"));
    addressView->apartment->setText(text("apartment"));
    addressView->city->setText(text("city"));
    addressView->street->setText(text("street"));
    addressView->floor->setText(text("floor"));
    const auto check = auth->localDict().is_object() ? auth->localDict().find("checkState") : auth->localDict().end();
    const bool unchecked = !auth->localDict().is_object() || check == auth->localDict().end() || !check->is_boolean() ||
                           check->get<bool>();
    addressView->setCheckState(unchecked);
    addressView->saveAllFields();
    if (!addressView->zipCode->text().empty() && !addressView->house->text().empty()) addressView->isNewAddress = false;
    // A restored address that passed its check goes on; one that did not is checked again.
    if (!unchecked) {
        setState(AddressState::valid);
    } else if (addressView->validateFields(addressView->addressViewModel->isLocationIsMandatory(), false)) {
        setState(AddressState::allowChecking);
    }
}

void RegistrationAddressScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    const double width = std::max(0.0, bounds.width() - 2 * kAddressMargin);
    double y = safe.top + 16 + centerConstraint_;
    for (auto* label : {topLabel.get(), middleLabel.get()}) {
        const double height = RegistrationSteps::textHeight(*label, width);
        label->setFrame({kAddressMargin, y, width, height});
        y += height + 8;
    }
    const auto bar = continueViewIfMade();
    const double barHeight = bar ? bar->frame().height() : 0;
    const double bottom = bounds.height() - safe.bottom - barHeight - kAddressSkipHeight - 8;
    container->setFrame({0, y, bounds.width(), std::max(0.0, bottom - y)});
    skipButton->setFrame({kAddressMargin, bottom, width, kAddressSkipHeight});
    if (addressView) {
        addressView->setFrame(container->bounds());
        addressView->layoutIfNeeded();
        // The keyboard keeps the form's last row above it, not only the field typed in (on a short
        // phone the house number's row would otherwise stay under the bar riding on the keyboard),
        // when the keyboard would cover it and the rows from the field typed in down to the last
        // one fit above the keyboard.
        std::shared_ptr<ui::View> first, last;
        for (const auto& field : addressView->textFields) {
            if (field->isHidden()) continue;
            if (!first || field->frame().minY() < first->frame().minY()) first = field;
            if (!last || field->frame().maxY() > last->frame().maxY()) last = field;
        }
        std::shared_ptr<ui::View> keep;
        if (const auto keyboard = keyboardSize(); keyboard && last) {
            const auto active = activeField();
            const auto& top = active && !active->isHidden() ? active : first;
            const double keyboardTop = bounds.height() - keyboard->height;
            const double restBottom = container->frame().minY() - centerConstraint_ + last->frame().maxY();
            const bool covered = restBottom > keyboardTop;
            const double room = keyboardTop - offsetFromKeyboard - safe.top;
            if (covered && last->frame().maxY() - top->frame().minY() <= room) keep = last;
        }
        if (keep != stickToView()) setStickToView(keep);
    }
    RegistrationSteps::fadeAboveSafeArea(view(), {topLabel.get(), middleLabel.get()});
}

void RegistrationAddressScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0.1, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock());
        if (!page || !page->addressView) return;
        for (const auto& field : page->addressView->textFields) {
            if (!field->isHidden()) {
                field->becomeFirstResponder();
                return;
            }
        }
    });
}

void RegistrationAddressScreen::setConstraintConstant(ui::Float constant) {
    centerConstraint_ = std::min<ui::Float>(0, constant);
    view().setNeedsLayout();
}

std::vector<ui::Responder*> RegistrationAddressScreen::formResponders() const {
    std::vector<ui::Responder*> out;
    if (addressView) {
        for (const auto& field : addressView->textFields) out.push_back(field.get());
    }
    return out;
}

// --- State -----------------------------------------------------------------------------------

void RegistrationAddressScreen::setState(AddressState state) {
    state_ = state;
    auto& bar = continueView();
    const char* title = state == AddressState::valid ? AddressTexts::continueButtonValid : AddressTexts::continueButtonInvalid;
    bar._setTitle(std::string(title), ui::controlStateNormal);
    bar.setEnabled(!busy_ && state != AddressState::notAllowChecking);
    bar.setAccessibilityElement(true);
    bar.setAccessibilityValue(ResourceManager::shared().LocalizedStringBy(title));
    // The popup's own checks run as a field is left, which may take the keyboard and the bar on
    // it away: the bar comes back to the bottom of the screen.
    RegistrationSteps::dockContinueBar(*this);
}

void RegistrationAddressScreen::setBusy(bool busy) {
    busy_ = busy;
    showPageWaiting(busy);
    continueView().setEnabled(!busy && state_ != AddressState::notAllowChecking);
}

void RegistrationAddressScreen::continueViewDidTouch() {
    if (busy_) return;
    switch (state_) {
        case AddressState::notAllowChecking: return;
        case AddressState::allowChecking: return checkAddress(true);
        case AddressState::valid: return goNext();
    }
}

void RegistrationAddressScreen::checkAddress(bool endEditing) {
    if (!addressView || busy_) return;
    setBusy(true);
    for (const auto& field : addressView->textFields) {
        field->hideError();
        field->setErrorTextKey(std::nullopt);
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kAddressKeyboardDelay, [weak, endEditing] {
        const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock());
        if (!page || !page->addressView) return;
        page->addressView->validate(true, [weak, endEditing](bool accepted, bool) {
            const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock());
            if (!page || !page->addressView) return;
            page->turnOnInteraction(endEditing);
            if (page->addressView->checkState()) {
                page->setState(AddressState::allowChecking);
            } else {
                page->setState(accepted ? AddressState::valid : AddressState::notAllowChecking);
            }
        });
    });
}

void RegistrationAddressScreen::turnOnInteraction(bool endEditing) {
    setBusy(false);
    if (endEditing && addressView) ui::endEditing(*addressView, true);
    RegistrationSteps::dockContinueBar(*this);
}

void RegistrationAddressScreen::setUserData() {
    if (!addressView || !addressView->addressViewModel) return;
    addressView->saveAllFields();
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth) return;
    auth->setAddress(addressParams(*addressView->addressViewModel));
    auth->setCheckState(addressView->checkState());
}

void RegistrationAddressScreen::goNext() {
    if (!addressView) return;
    addressView->setCheckState(false);
    setUserData();
    const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer();
    if (!views || !views->needToRegister(*this)) {
        if (const auto container = delegate.lock()) container->nextScreen(*this, {});
        return;
    }
    setBusy(true);
    RegistrationSteps::keepPasswordForRetry(retryPassword_);
    RegistrationSteps::signUp(
        *this,
        [](KovaLoginScreen& screen) {
            auto& page = static_cast<RegistrationAddressScreen&>(screen);
            page.retryPassword_.reset();
            page.turnOnInteraction(true);
            if (const auto auth = CustomizationLayer::current()->authManager()) auth->setRegistrationData(Json::object());
            if (const auto container = page.delegate.lock()) container->nextScreen(page, {});
        },
        [](KovaLoginScreen& screen) { static_cast<RegistrationAddressScreen&>(screen).turnOnInteraction(true); });
}

LoginScreenData RegistrationAddressScreen::fetchDataForNextScreen() {
    if (!addressView) return {};
    return {{LoginScreenDataKeys::finalScreenAddressUnsupported, !addressView->isDeliveryAvailable}};
}

// --- Leaving -------------------------------------------------------------------------------------

void RegistrationAddressScreen::backButtonDidPressed() {
    // The account page sets the password again on the way back here.
    retryPassword_.reset();
    if (!addressView) return;
    setUserData();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kAddressKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->previousScreen(*page);
    });
}

void RegistrationAddressScreen::tapSkip() {
    if (!addressView || busy_) return;
    retryPassword_.reset();
    KovaEventManager::current()->registrationCompleteLater();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ViewAnimations::check(view(), formResponders(), false, kAddressKeyboardDelay, [weak] {
        const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock());
        if (!page) return;
        // As every complete-later way: a guest session first, then the application opens or
        // the walk-through closes over it. Nothing claims the application is open before.
        page->continueAsGuest([weak] {
            const auto launch = CustomizationLayer::current()->launchManager();
            if (!launch) return;
            if (!launch->launchAsAnonymous()) {
                launch->openApp();
                return;
            }
            launch->setCurrentAppState(LaunchManagerProtocol::LaunchState::inapp);
            const auto page = std::dynamic_pointer_cast<RegistrationAddressScreen>(weak.lock());
            if (!page) return;
            auto skipped = [] { Utilities::print("Skipped registration"); };
            if (auto* navigation = page->navigationController()) {
                ui::Transaction::begin();
                ui::Transaction::setCompletionBlock(skipped);
                navigation->popViewController(true);
                ui::Transaction::commit();
            } else if (auto* owner = page->parent()) {
                owner->dismiss(true, skipped);
            }
        });
    });
}

}  // namespace kartova
