#include "kartova/signin/KovaLoginFormScreen.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/RegistrationSteps.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace kartova {
namespace {

constexpr double kFormKeyboardDelay = 0.25;
constexpr double kSecureButtonFade = 0.3;

}  // namespace

KovaLoginFormScreen::KovaLoginFormScreen(KeyboardLift lift, bool redocksBar) : lift_(lift), redocksBar_(redocksBar) {}

ui::Float KovaLoginFormScreen::getConstraintConstant() const {
    if (lift_ == KeyboardLift::asGiven) return centerConstraint_;
    if (lift_ == KeyboardLift::clearOfBar && Utilities::checkIphoneX()) return centerConstraint_;
    const auto accessory = const_cast<KovaLoginFormScreen*>(this)->view().inputAccessoryView();
    return centerConstraint_ + (accessory ? accessory->frame().size.height : 0);
}

void KovaLoginFormScreen::setConstraintConstant(ui::Float constant) {
    ui::Float offset = 0;
    if (lift_ == KeyboardLift::clearOfBar) {
        const auto bar = continueViewIfMade();
        offset = Utilities::checkIphoneX() || !bar ? 0 : bar->frame().size.height / 2;
    } else if (lift_ == KeyboardLift::clearOfAccessory) {
        const auto accessory = view().inputAccessoryView();
        offset = accessory ? accessory->frame().size.height / 2 : 0;
    }
    centerConstraint_ = constant - offset;
    view().setNeedsLayout();
}

void KovaLoginFormScreen::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    KovaLoginScreen::touchesBegan(touches, event);
    std::function<void()> then;
    if (redocksBar_) {
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        then = [weak] {
            if (const auto page = std::dynamic_pointer_cast<KovaLoginScreen>(weak.lock())) RegistrationSteps::dockContinueBar(*page);
        };
    }
    ViewAnimations::check(view(), formResponders(), false, kFormKeyboardDelay, std::move(then));
}

void KovaLoginFormScreen::setupPageBackground(const char* viewElement) {
    ElementCustomization::setCustomization(view(), viewElement);
    // The page's element names no background: the walk-through's, as on every other page.
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
}

ui::Float KovaLoginFormScreen::centredFormTop(ui::Float height) const {
    auto& root = const_cast<KovaLoginFormScreen*>(this)->view();
    const auto safe = root.safeAreaInsets();
    const double free = root.bounds().height() - safe.top - safe.bottom;
    return safe.top + std::max(0.0, (free - height) / 2) + centerConstraint_;
}

ui::Float KovaLoginFormScreen::useRoomySpacing() {
    const bool small = DeviceClass::screen() == DeviceTypes::iphone5;
    offsetFromKeyboard = small ? 32 : 64;
    return small ? 28 : 40;
}

void KovaLoginFormScreen::focusLater(double delay, const std::shared_ptr<ui::View>& field) {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const std::weak_ptr<ui::View> weakField = field;
    Utilities::delay(delay, [weak, weakField] {
        const auto page = weak.lock();
        const auto target = weakField.lock();
        if (page && target) target->becomeFirstResponder();
    });
}

void KovaLoginFormScreen::showBarWaiting(bool waiting) {
    auto& bar = continueView();
    bar.setUserInteractionEnabled(!waiting);
    if (waiting) {
        bar.showLoading();
    } else {
        bar.hideLoading();
    }
}

void KovaLoginFormScreen::showPageWaiting(bool waiting) {
    auto& bar = continueView();
    if (waiting) {
        bar.showLoading();
    } else {
        bar.hideLoading();
    }
    view().setUserInteractionEnabled(!waiting);
}

void KovaLoginFormScreen::setupSecretField(MaterialDesignTextField& field, const char* placeholderKey,
                                           const char* element) {
    field.setBackgroundColor(ui::Color::clear());
    field.setClipsToBounds(true);
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setDelegate(this);
    field.setKeyboardType(ui::KeyboardType::asciiCapable);
    field.setAutocapitalizationType(ui::AutocapitalizationType::none);
    field.setSecureTextEntry(true);
    // Natural, so the placeholder reads from the right in Hebrew too.
    field.setTextAlignment(ui::TextAlignment::natural);
    field.setReturnKeyType(ui::ReturnKeyType::done);
    field.setPlaceholder(ResourceManager::shared().LocalizedStringBy(placeholderKey));
    ElementCustomization::setCustomization(field, element);
    keepTextOffTheBox(field);
}

void KovaLoginFormScreen::keepTextOffTheBox(MaterialDesignTextField& field) {
    field.horizontalTextInset = kFilledFieldTextInset;
}

void KovaLoginFormScreen::setupSecureInputButton(const std::shared_ptr<MaterialDesignTextField>& field,
                                                 const char* hiddenElement, const char* shownElement) {
    secretField_ = field;
    hiddenElement_ = hiddenElement;
    shownElement_ = shownElement;
    ElementCustomization::setCustomization(*secureInputButton, hiddenElement, ui::controlStateNormal);
    secureInputButton->addTarget(this, SignInPageParts::action(weak_from_this(), &KovaLoginFormScreen::toggleSecureInput),
                                 ui::touchUpInside);
    secureInputButton->setAlpha(0);
    secureInputButton->setUserInteractionEnabled(false);
}

void KovaLoginFormScreen::showSecureInputButton(bool visible) {
    const std::weak_ptr<ui::View> weak = secureInputButton;
    ui::View::animate(kSecureButtonFade, [weak, visible] {
        if (const auto button = weak.lock()) button->setAlpha(visible ? 1 : 0);
    });
    secureInputButton->setUserInteractionEnabled(visible);
}

void KovaLoginFormScreen::toggleSecureInput() {
    const auto field = secretField_.lock();
    if (!field) return;
    field->setSecureTextEntry(!field->isSecureTextEntry());
    ElementCustomization::setCustomization(*secureInputButton, field->isSecureTextEntry() ? hiddenElement_ : shownElement_,
                                           ui::controlStateNormal);
}

}  // namespace kartova
