#pragma once

#include "ui/controls/Button.hpp"
#include "ui/controls/Control.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <memory>
#include <optional>

namespace kartova {

class MJMaterialSwitch;

enum class MJMaterialSwitchStyle { light, dark, medium };

class MJMaterialSwitchDelegate {
public:
    virtual ~MJMaterialSwitchDelegate() = default;
    virtual void switchWillToggle(MJMaterialSwitch& materialSwitch, bool wasOn) = 0;
};

/// Where a finger on the thumb is and was at its last step, in the thumb's coordinates.
struct MJMaterialSwitchTouch {
    ui::Point location;
    ui::Point previousLocation;
};

/// The switch's thumb: a button that remembers the finger of its current touch, which the
/// switch's drag and release handlers read.
class MJMaterialSwitchThumb : public ui::Button {
public:
    MJMaterialSwitchThumb();
    const char* typeName() const override { return "MJMaterialSwitchThumb"; }
    /// The finger of the touch being handled, if any.
    const std::optional<MJMaterialSwitchTouch>& currentTouch() const { return touch_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void record(const ui::TouchSet& touches);
    std::optional<MJMaterialSwitchTouch> touch_;
};

/// An on/off switch in the material style: a round thumb sliding along a track with a small
/// overshoot, thumb and track changing colour, and an optional ripple from the thumb on touch.
/// A change of state is sent as the value-changed event; the delegate hears of taps.
/// Main thread only.
class MJMaterialSwitch : public ui::Control, private ui::GestureRecognizerDelegate {
public:
    MJMaterialSwitch();
    explicit MJMaterialSwitch(const ui::Rect& frame);

    const char* typeName() const override { return "MJMaterialSwitch"; }

    std::weak_ptr<MJMaterialSwitchDelegate> delegate;
    bool isOn = false;
    bool isRippleEnabled = false;
    std::optional<ui::Color> thumbOnTintColor;
    std::optional<ui::Color> thumbOffTintColor;
    std::optional<ui::Color> trackOnTintColor;
    std::optional<ui::Color> trackOffTintColor;
    std::optional<ui::Color> thumbDisabledTintColor;
    std::optional<ui::Color> trackDisabledTintColor;
    ui::Color rippleFillColor = ui::Color::gray();
    std::shared_ptr<MJMaterialSwitchThumb> switchThumb;
    std::shared_ptr<ui::View> track;
    std::optional<ui::Float> trackThickness;
    std::optional<ui::Float> thumbSize;

    /// Builds the track and the thumb for the switch's frame in `style`'s colours, the thumb
    /// at the position of `isOn`, and wires the thumb's events and the tap on the switch's area.
    void setUp(MJMaterialSwitchStyle style);

    bool isBounceEnabled() const { return bounceEnabled_; }
    /// Slides overshoot their end by a few points when on.
    void setBounceEnabled(bool enabled);

    std::optional<ui::Float> thumbOnPosition() const { return thumbOnPosition_; }
    std::optional<ui::Float> thumbOffPosition() const { return thumbOffPosition_; }
    std::optional<ui::Float> bounceOffset() const { return bounceOffset_; }
    std::optional<MJMaterialSwitchStyle> thumbStyle() const { return thumbStyle_; }
    const std::shared_ptr<ui::ShapeLayer>& rippleLayer() const { return rippleLayer_; }

    bool getSwitchState() const { return isOn; }
    /// Programmatic change: animated it slides as a tap does (sending the event on a change);
    /// without animation it jumps there and sends nothing.
    virtual void setOn(bool on, bool animated);
    void setEnabled(bool enabled) override;

    virtual void switchAreaTapped(ui::GestureRecognizer& recognizer);
    virtual void changeThumbState();
    virtual void changeThumbStateONwithAnimation();
    virtual void changeThumbStateOFFwithAnimation();
    virtual void changeThumbStateONwithoutAnimation();
    virtual void changeThumbStateOFFwithoutAnimation();
    virtual void initializeRipple();
    virtual void animateRippleEffect();
    virtual void onTouchDown(ui::Button& button, const MJMaterialSwitchTouch* touch);
    virtual void switchThumbTapped();
    virtual void onTouchUpOutsideOrCanceled(ui::Button& button, const MJMaterialSwitchTouch* touch);
    virtual void onTouchDragInside(ui::Button& button, const MJMaterialSwitchTouch* touch);

private:
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    void slide(bool on);
    void jump(bool on);
    void applyColors(bool on);
    void setThumbX(ui::Float x);

    bool bounceEnabled_ = false;
    std::optional<ui::Float> thumbOnPosition_;
    std::optional<ui::Float> thumbOffPosition_;
    std::optional<ui::Float> bounceOffset_;
    std::optional<MJMaterialSwitchStyle> thumbStyle_;
    std::shared_ptr<ui::ShapeLayer> rippleLayer_;
};

}  // namespace kartova
