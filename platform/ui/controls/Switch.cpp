#include "ui/controls/Switch.hpp"

namespace kartova::ui {

Switch::Switch() : Switch(Rect{}) {}

Switch::Switch(const Rect& frame) : Control({frame.origin.x, frame.origin.y, kSize.width, kSize.height}) {
    layer().setCornerRadius(kSize.height / 2);
    updateColors();
}

void Switch::setOn(bool on, bool animated) {
    if (on == on_) return;
    on_ = on;
    if (animated) {
        View::animate(0.25, [this] { updateColors(); });
    } else {
        updateColors();
    }
}

void Switch::setOnTintColor(std::optional<Color> color) {
    onTint_ = color;
    updateColors();
}

void Switch::updateColors() {
    const Color onColor = onTint_.value_or(Color::rgb255(52, 199, 89));
    setBackgroundColor(on_ ? onColor : Color::rgb255(233, 233, 234));
}

void Switch::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (!isTouchInside()) return;
    setOn(!on_, true);
    sendActionsForControlEvents(valueChanged);
}

}  // namespace kartova::ui
