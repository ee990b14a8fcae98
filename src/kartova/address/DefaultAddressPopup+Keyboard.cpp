// The address popup keeps the edited field, and the room its suggestions take under it, above
// the keyboard by moving its third ancestor (on the address page: the view the popup's
// container stands in). Its host switches the container's own keyboard handling off.
#include "kartova/address/DefaultAddressPopup.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Json.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "ui/text/Keyboard.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

std::optional<ui::Rect> keyboardRectIn(const Json& info, const char* key) {
    if (!info.is_object() || !info.contains(key)) return std::nullopt;
    const auto& rect = info[key];
    if (!rect.is_array() || rect.size() != 4) return std::nullopt;
    for (const auto& value : rect) {
        if (!value.is_number()) return std::nullopt;
    }
    return ui::Rect{rect[0].get<ui::Float>(), rect[1].get<ui::Float>(), rect[2].get<ui::Float>(), rect[3].get<ui::Float>()};
}

}  // namespace

void DefaultAddressPopup::followKeyboard() {
    if (!keyboardObservers_.empty()) return;
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<bool> alive = alive_;
    keyboardObservers_.push_back(center.addObserver(ui::Keyboard::willShowNotification, [this, alive](const auto& note) {
        if (alive.lock()) keyboardWillShow(note);
    }));
    keyboardObservers_.push_back(center.addObserver(ui::Keyboard::willHideNotification, [this, alive](const auto&) {
        if (alive.lock()) keyboardWillHide();
    }));
}

void DefaultAddressPopup::stopFollowingKeyboard() {
    for (auto& observer : keyboardObservers_) observer.remove();
    keyboardObservers_.clear();
}

void DefaultAddressPopup::keyboardWillShow(const foundation::Notification& notification) {
    const auto& info = notification.userInfo();
    const auto end = keyboardRectIn(info, ui::Keyboard::frameEndKey);
    const auto begin = keyboardRectIn(info, ui::Keyboard::frameBeginKey);
    if (!end || !begin) return;
    if (info.contains(ui::Keyboard::curveKey) && info[ui::Keyboard::curveKey].is_number_integer()) {
        keyboardAnimationOptions = static_cast<unsigned>(info[ui::Keyboard::curveKey].get<int>()) << 16;
    }
    if (info.contains(ui::Keyboard::durationKey) && info[ui::Keyboard::durationKey].is_number()) {
        keyboardAnimationDuration = info[ui::Keyboard::durationKey].get<double>();
    }
    // A keyboard that shrinks (its accessory going away) leaves the panel where it is.
    if (begin->height() > end->height()) return;
    keyboardFrameEnd = *end;
    makeKeyboardCalculationsAndAnimate();
}

ui::View* DefaultAddressPopup::keyboardPanel() const {
    auto* parent = superview();
    auto* grandparent = parent ? parent->superview() : nullptr;
    return grandparent ? grandparent->superview() : nullptr;
}

void DefaultAddressPopup::makeKeyboardCalculationsAndAnimate() {
    std::weak_ptr<bool> alive = alive_;
    // On the next turn, so that the layout of the moment (a field that just took the focus) counts.
    dispatch::DispatchQueue::main().async([this, alive] {
        if (!alive.lock() || !keyboardFrameEnd) return;
        auto* panel = keyboardPanel();
        const auto field = activeTextField;
        if (!panel || !field || !field->superview()) return;
        const auto table = getFrameForAutoCompleteTableView(field.get());
        const ui::Float y = field->superview()->convertPointTo(field->frame().origin, nullptr).y;
        const ui::Float visible = panel->frame().height() - keyboardFrameEnd->height();
        const ui::Float needed = y + table.height() + field->frame().height() +
                                 static_cast<ui::Float>(PopUpContainerView::offsetFromKeyboard) - panel->frame().origin.y;
        if (needed <= visible) return;
        const ui::Float target = visible - needed;
        if (panel->frame().origin.y == target) return;
        ui::View::animate(keyboardAnimationDuration, 0, keyboardAnimationOptions, [panel, target] {
            auto rect = panel->frame();
            rect.origin.y = target;
            panel->setFrame(rect);
        });
    });
}

void DefaultAddressPopup::keyboardWillHide() {
    auto* panel = keyboardPanel();
    if (!panel || panel->frame().origin.y == 0) return;
    ui::View::animate(keyboardAnimationDuration, 0, keyboardAnimationOptions, [panel] {
        auto rect = panel->frame();
        rect.origin.y = 0;
        panel->setFrame(rect);
    });
}

}  // namespace kartova
