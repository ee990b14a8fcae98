#include "ui/controls/Switch.hpp"

namespace kartova::ui {

namespace {
constexpr double kKnobInset = 2;
constexpr double kKnobSize = Switch::kSize.height - 2 * kKnobInset;
}  // namespace

Switch::Switch() : Switch(Rect{}) {}

Switch::Switch(const Rect& frame) : Control({frame.origin.x, frame.origin.y, kSize.width, kSize.height}) {
    layer().setCornerRadius(kSize.height / 2);
    // The knob is the switch's only subview; it leaves the touches to the switch.
    auto knob = View::make<View>(Rect{});
    knob->setUserInteractionEnabled(false);
    knob->layer().setCornerRadius(kKnobSize / 2);
    knob->layer().setShadowColor(Color::black());
    knob->layer().setShadowOpacity(0.25);
    knob->layer().setShadowOffset({0, 2});
    knob->layer().setShadowRadius(2);
    addSubview(knob);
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
    if (subviews().empty()) return;
    // On puts the knob at the trailing end, which is the left in a right-to-left layout.
    const bool trailing = on_ != (effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft);
    const double x = trailing ? kSize.width - kKnobInset - kKnobSize : kKnobInset;
    const auto& knob = subviews().front();
    knob->setFrame({x, kKnobInset, kKnobSize, kKnobSize});
    knob->setBackgroundColor(thumbTint_.value_or(Color::white()));
}

void Switch::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (!isTouchInside()) return;
    setOn(!on_, true);
    sendActionsForControlEvents(valueChanged);
}

}  // namespace kartova::ui
