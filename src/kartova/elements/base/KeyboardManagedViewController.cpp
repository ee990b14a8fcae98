#include "kartova/elements/base/KeyboardManagedViewController.hpp"

#include "foundation/Json.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/TextField.hpp"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

std::shared_ptr<ui::TextField> findField(const std::shared_ptr<ui::View>& view, const void* object) {
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(view);
        field && static_cast<const void*>(field.get()) == object)
        return field;
    for (const auto& sub : view->subviews()) {
        if (auto found = findField(sub, object)) return found;
    }
    return nullptr;
}

}  // namespace

void KeyboardManagedViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    subscribeForKeyboardNotifications();
}

void KeyboardManagedViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    unsubscribeFromKeyboardNotifications();
}

void KeyboardManagedViewController::subscribeForKeyboardNotifications() {
    unsubscribeFromKeyboardNotifications();
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto on = [&](const char* name, std::function<void(KeyboardManagedViewController&, const foundation::Notification&)> handler) {
        observers_.push_back(center.addObserver(name, [weakSelf, handler](const foundation::Notification& n) {
            if (auto self = std::static_pointer_cast<KeyboardManagedViewController>(weakSelf.lock())) handler(*self, n);
        }));
    };
    on(ui::Keyboard::willShowNotification, [](auto& self, const auto&) { self.keyboardWasShown(); });
    on(ui::Keyboard::willHideNotification, [](auto& self, const auto&) { self.keyboardWillBeHidden(); });
    on(ui::Keyboard::willChangeFrameNotification, [](auto& self, const auto& n) { self.keyboardWillChangeFrame(n); });
    on(ui::TextField::textDidBeginEditingNotification, [](auto& self, const auto& n) { self.textFieldDidBeginEditing(n); });
    on(ui::TextField::textDidEndEditingNotification, [](auto& self, const auto& n) { self.textFieldDidEndEditing(n); });
    on(ui::TextField::textDidChangeNotification, [](auto& self, const auto& n) { self.textFieldDidChange(n); });
}

void KeyboardManagedViewController::unsubscribeFromKeyboardNotifications() {
    for (auto& observer : observers_) observer.remove();
    observers_.clear();
}

void KeyboardManagedViewController::setStickToView(std::shared_ptr<ui::View> view) {
    stickToView_ = std::move(view);
    if (keyboardShown_) centerTextField();
}

std::shared_ptr<ui::TextField> KeyboardManagedViewController::ownField(const void* object) const {
    if (!object || !isViewLoaded()) return nullptr;
    return findField(const_cast<KeyboardManagedViewController*>(this)->view().shared_from_this(), object);
}

void KeyboardManagedViewController::keyboardWasShown() {
    if (keyboardShown_) return;
    keyboardShown_ = true;
    centerTextField();
}

void KeyboardManagedViewController::keyboardWillBeHidden() {
    if (!keyboardShown_) return;
    keyboardShown_ = false;
    centerTextField();
}

void KeyboardManagedViewController::keyboardWillChangeFrame(const foundation::Notification& notification) {
    const auto& info = notification.userInfo();
    if (!info.is_object() || !info.contains(ui::Keyboard::frameEndKey)) return;
    const auto& frame = info[ui::Keyboard::frameEndKey];
    if (!frame.is_array() || frame.size() != 4) return;
    for (const auto& part : frame) {
        if (!part.is_number()) return;
    }
    const ui::Size size{frame[2].get<ui::Float>(), frame[3].get<ui::Float>()};
    if (keyboardSize_ && keyboardSize_->width == size.width && keyboardSize_->height == size.height) return;
    keyboardSize_ = size;
    if (keyboardShown_) centerTextField();
}

void KeyboardManagedViewController::textFieldDidBeginEditing(const foundation::Notification& notification) {
    auto field = ownField(notification.object());
    if (!field) return;
    activeField_ = field;
    field->layoutIfNeeded();
    if (keyboardShown_) centerTextField();
}

void KeyboardManagedViewController::textFieldDidEndEditing(const foundation::Notification& notification) {
    // Only the active field's own end counts: not another screen's, nor the previous field's
    // end arriving after the next one began.
    const auto field = ownField(notification.object());
    if (!field || field != activeField_.lock()) return;
    field->layoutIfNeeded();
    activeField_.reset();
}

void KeyboardManagedViewController::textFieldDidChange(const foundation::Notification& notification) {
    if (keyboardShown_ && ownField(notification.object())) centerTextField();
}

void KeyboardManagedViewController::normalState() {
    moveContent(0);
}

void KeyboardManagedViewController::moveContent(ui::Float offset) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    ui::View::animate(kAnimationSeconds, [weakSelf, offset] {
        auto self = std::static_pointer_cast<KeyboardManagedViewController>(weakSelf.lock());
        if (!self) return;
        self->setConstraintConstant(offset);
        self->view().layoutIfNeeded();
    });
}

void KeyboardManagedViewController::centerTextField() {
    if (!keyboardShown_) {
        normalState();
        return;
    }
    std::shared_ptr<ui::View> tracked = stickToView_;
    if (!tracked) tracked = activeField_.lock();
    // Nothing to keep in view, or no keyboard size known yet: leave the layout as it is.
    if (!tracked || !keyboardSize_) return;

    auto& root = view();
    const ui::Float current = getConstraintConstant();
    const ui::Float restBottom = tracked->convertPointTo({0, tracked->frame().size.height - current}, &root).y;
    const ui::Float limit = root.frame().maxY() - keyboardSize_->height - offsetFromKeyboard;
    if (std::round(restBottom) <= std::round(limit)) {
        // High enough already: the content only ever moves up.
        normalState();
        return;
    }
    const ui::Float target = std::max(limit - restBottom, -keyboardSize_->height);
    if (std::round(target) == std::round(current)) return;
    moveContent(target);
}

}  // namespace kartova
