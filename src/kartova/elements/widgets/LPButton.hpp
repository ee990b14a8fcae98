#pragma once

#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <cstdint>
#include <memory>

namespace kartova {

/// A button that reports taps and long presses to separate actions through its own tap and
/// long-press recognisers. A long press runs its actions as the recogniser moves (began, then
/// changed while the finger moves, then ended): read the recogniser's state. A long press never
/// also counts as a tap. Main thread only.
class LPButton : public ui::Button {
public:
    enum class GestureType { tap, longPress };

    LPButton();
    explicit LPButton(const ui::Rect& frame);

    const char* typeName() const override { return "LPButton"; }

    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longGesture() const { return longGesture_; }

    /// How long a finger must stay down before it is a long press (0.5 s).
    double longPressMinimumPressDuration() const { return longGesture_->minimumPressDuration(); }
    void setLongPressMinimumPressDuration(double seconds) { longGesture_->setMinimumPressDuration(seconds); }

    /// One tap; both recognisers on the button. Attaching them again changes nothing.
    virtual void configureButton();
    /// Adds `action` to the tap or the long-press recogniser; it gets the recogniser. Returns the
    /// recogniser's id for the action.
    using ui::Control::addTarget;
    virtual std::uint64_t addTarget(ui::GestureRecognizer::Action action, GestureType type);

    void awakeFromNib() override;

private:
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longGesture_;
};

}  // namespace kartova
