#include "ui/controls/Stepper.hpp"

#include "ui/text/Label.hpp"
#include "ui/views/AccessibilityElement.hpp"

#include <algorithm>
#include <cstdio>

namespace kartova::ui {

Stepper::Stepper() : Stepper(Rect{}) {}

Stepper::Stepper(const Rect& frame)
    : Control({frame.origin.x, frame.origin.y, kSize.width, kSize.height}), minus_(std::make_shared<Label>()),
      plus_(std::make_shared<Label>()) {
    layer().setCornerRadius(8);
    layer().setBorderWidth(1);
    layer().setBorderColor(Color::systemBlue());
    for (auto* label : {minus_.get(), plus_.get()}) {
        label->setTextAlignment(TextAlignment::center);
        label->setFont(Font::system(20));
    }
    minus_->setText("\u2212");
    plus_->setText("+");
    minus_->setAccessibilityIdentifier("stepper.decrement");
    plus_->setAccessibilityIdentifier("stepper.increment");
    addSubview(minus_);
    addSubview(plus_);
    setAccessibilityElement(true);
    setAccessibilityTraits(accessibilityTraitAdjustable);
    updateSegments();
}

void Stepper::setValue(double value) {
    value_ = std::clamp(value, minimum_, maximum_);
    updateSegments();
}

void Stepper::setMinimumValue(double minimum) {
    minimum_ = minimum;
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
}

void Stepper::setMaximumValue(double maximum) {
    maximum_ = maximum;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
}

void Stepper::setStepValue(double step) {
    if (step > 0) step_ = step;
}

bool Stepper::canDecrement() const { return isEnabled() && (wraps_ || value_ > minimum_); }

bool Stepper::canIncrement() const { return isEnabled() && (wraps_ || value_ < maximum_); }

void Stepper::step(double direction) {
    if (direction > 0 ? !canIncrement() : !canDecrement()) return;
    double next = value_ + direction * step_;
    if (next > maximum_) next = wraps_ && value_ >= maximum_ ? minimum_ : maximum_;
    if (next < minimum_) next = wraps_ && value_ <= minimum_ ? maximum_ : minimum_;
    if (next == value_) return;
    value_ = next;
    updateSegments();
    sendActionsForControlEvents(valueChanged);
}

void Stepper::increment() { step(1); }

void Stepper::decrement() { step(-1); }

void Stepper::updateSegments() {
    const Color on = Color::systemBlue();
    const Color off = on.withAlpha(0.3);
    minus_->setTextColor(canDecrement() ? on : off);
    plus_->setTextColor(canIncrement() ? on : off);
    char text[32];
    std::snprintf(text, sizeof text, "%g", value_);
    setAccessibilityValue(text);
}

void Stepper::layoutSubviews() {
    Control::layoutSubviews();
    const Rect b = bounds();
    minus_->setFrame({0, 0, b.width() / 2, b.height()});
    plus_->setFrame({b.width() / 2, 0, b.width() / 2, b.height()});
}

void Stepper::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (!touch || !isTouchInside()) return;
    step(touch->locationIn(this).x < bounds().midX() ? -1 : 1);
}

}  // namespace kartova::ui
