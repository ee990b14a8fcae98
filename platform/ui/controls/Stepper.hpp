#pragma once

#include "ui/controls/Control.hpp"

#include <memory>

namespace kartova::ui {

class Label;

/// A minus and a plus segment side by side. A tap on a segment (touch up inside it) steps the
/// value by stepValue within minimum...maximum (past an end it wraps round when `wraps`, else a
/// segment at its end is disabled and does nothing) and sends value-changed. Setting the value
/// or the limits from code clamps the value and sends nothing. To assistive technology it is one
/// adjustable element whose increment and decrement act like the segments.
class Stepper : public Control {
public:
    static constexpr Size kSize{94, 29};

    Stepper();
    explicit Stepper(const Rect& frame);

    const char* typeName() const override { return "Stepper"; }

    double value() const { return value_; }
    void setValue(double value);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double maximum);
    double stepValue() const { return step_; }
    /// Must be positive; others are ignored.
    void setStepValue(double step);
    bool wraps() const { return wraps_; }
    void setWraps(bool wraps) { wraps_ = wraps; }

    bool canDecrement() const;
    bool canIncrement() const;
    void increment();
    void decrement();

    Size intrinsicContentSize() const override { return kSize; }
    Size sizeThatFits(const Size&) const override { return kSize; }
    void layoutSubviews() override;
    void endTracking(const Touch* touch, const Event* event) override;
    void accessibilityIncrement() override { increment(); }
    void accessibilityDecrement() override { decrement(); }

protected:
    void stateDidChange() override { updateSegments(); }

private:
    void step(double direction);
    void updateSegments();

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    double step_ = 1;
    bool wraps_ = false;
    std::shared_ptr<Label> minus_;
    std::shared_ptr<Label> plus_;
};

}  // namespace kartova::ui
