#include "kartova/elements/widgets/MJMaterialSwitch.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>

namespace kartova {

namespace {

// How far a slide overshoots its end when bouncing is on.
constexpr ui::Float kMaterialSwitchBounce = 3;

struct MaterialSwitchPalette {
    ui::Color thumbOn, thumbOff, trackOn, trackOff, thumbDisabled, trackDisabled;
};

MaterialSwitchPalette materialSwitchPalette(MJMaterialSwitchStyle style) {
    switch (style) {
        case MJMaterialSwitchStyle::dark:
            return {ui::Color::rgb255(109, 194, 184), ui::Color::rgb255(175, 175, 175), ui::Color::rgb255(72, 109, 105),
                    ui::Color::rgb255(94, 94, 94), ui::Color::rgb255(50, 51, 50), ui::Color::rgb255(56, 56, 56)};
        case MJMaterialSwitchStyle::medium:
            return {ui::Color::rgb255(149, 228, 219), ui::Color::rgb255(255, 255, 255), ui::Color::rgb255(76, 158, 148),
                    ui::Color::rgb255(182, 182, 182), ui::Color::rgb255(203, 203, 203), ui::Color::rgb255(175, 175, 175)};
        case MJMaterialSwitchStyle::light:
            break;
    }
    return {ui::Color::rgb255(52, 109, 241), ui::Color::rgb255(250, 250, 250), ui::Color::rgb255(143, 179, 247),
            ui::Color::rgb255(193, 193, 193), ui::Color::rgb255(174, 188, 192), ui::Color::rgb255(203, 212, 215)};
}

// The ripple's scale and fade over 0.4 s, easing out.
ui::AnimationGroup materialSwitchRipple(double fromScale, double toScale, double fromOpacity, double toOpacity) {
    auto scale = ui::BasicAnimation::make("transform.scale");
    scale->fromValue = fromScale;
    scale->toValue = toScale;
    auto opacity = ui::BasicAnimation::make("opacity");
    opacity->fromValue = fromOpacity;
    opacity->toValue = toOpacity;
    ui::AnimationGroup group;
    group.animations = {scale, opacity};
    group.duration = 0.4;
    group.timingFunction = ui::MediaTimingFunction::easeOut();
    return group;
}

}  // namespace

// === Thumb =====================================================================================

MJMaterialSwitchThumb::MJMaterialSwitchThumb() : ui::Button(ButtonType::custom) {}

void MJMaterialSwitchThumb::record(const ui::TouchSet& touches) {
    if (touches.empty()) {
        touch_.reset();
        return;
    }
    const auto& touch = *touches.front();
    touch_ = MJMaterialSwitchTouch{touch.locationIn(this), touch.previousLocationIn(this)};
}

void MJMaterialSwitchThumb::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    record(touches);
    ui::Button::touchesBegan(touches, event);
}

void MJMaterialSwitchThumb::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    record(touches);
    ui::Button::touchesMoved(touches, event);
}

void MJMaterialSwitchThumb::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    record(touches);
    ui::Button::touchesEnded(touches, event);
    touch_.reset();
}

void MJMaterialSwitchThumb::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    record(touches);
    ui::Button::touchesCancelled(touches, event);
    touch_.reset();
}

// === Switch ====================================================================================

MJMaterialSwitch::MJMaterialSwitch() : MJMaterialSwitch(ui::Rect{}) {}

MJMaterialSwitch::MJMaterialSwitch(const ui::Rect& frame) : ui::Control(frame) {}

void MJMaterialSwitch::setBounceEnabled(bool enabled) {
    bounceEnabled_ = enabled;
    bounceOffset_ = enabled ? kMaterialSwitchBounce : 0;
}

void MJMaterialSwitch::setUp(MJMaterialSwitchStyle style) {
    const auto size = bounds().size;
    thumbStyle_ = style;
    const auto palette = materialSwitchPalette(style);
    thumbOnTintColor = palette.thumbOn;
    thumbOffTintColor = palette.thumbOff;
    trackOnTintColor = palette.trackOn;
    trackOffTintColor = palette.trackOff;
    thumbDisabledTintColor = palette.thumbDisabled;
    trackDisabledTintColor = palette.trackDisabled;

    // The thumb is as tall as the switch; the track runs under it, inset by a quarter thumb so
    // the round thumb stands out over both ends.
    thumbSize = size.height;
    trackThickness = size.height * 0.55;
    thumbOffPosition_ = 0;
    thumbOnPosition_ = std::max<ui::Float>(0, size.width - *thumbSize);
    if (!bounceOffset_) bounceOffset_ = bounceEnabled_ ? kMaterialSwitchBounce : 0;

    if (track) track->removeFromSuperview();
    track = ui::View::make<ui::View>(
        ui::Rect{*thumbSize / 4, (size.height - *trackThickness) / 2, size.width - *thumbSize / 2, *trackThickness});
    track->layer().setCornerRadius(*trackThickness / 2);
    track->setUserInteractionEnabled(false);
    addSubview(track);

    if (switchThumb) switchThumb->removeFromSuperview();
    switchThumb = std::make_shared<MJMaterialSwitchThumb>();
    switchThumb->setFrame({isOn ? *thumbOnPosition_ : *thumbOffPosition_, 0, *thumbSize, *thumbSize});
    switchThumb->layer().setCornerRadius(*thumbSize / 2);
    switchThumb->layer().setShadowOpacity(0.4);
    switchThumb->layer().setShadowOffset({0, 1});
    switchThumb->layer().setShadowRadius(1);
    addSubview(switchThumb);
    applyColors(isOn);

    auto* thumb = switchThumb.get();
    thumb->addTarget(this, [this, thumb](ui::Control&) { onTouchDown(*thumb, thumb->currentTouch() ? &*thumb->currentTouch() : nullptr); },
                     ui::touchDown);
    thumb->addTarget(this, [this](ui::Control&) { switchThumbTapped(); }, ui::touchUpInside);
    thumb->addTarget(this, [this, thumb](ui::Control&) {
        onTouchUpOutsideOrCanceled(*thumb, thumb->currentTouch() ? &*thumb->currentTouch() : nullptr);
    }, ui::touchUpOutside | ui::touchCancel);
    thumb->addTarget(this, [this, thumb](ui::Control&) {
        onTouchDragInside(*thumb, thumb->currentTouch() ? &*thumb->currentTouch() : nullptr);
    }, ui::touchDragInside);

    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& r) { switchAreaTapped(r); });
    tap->setDelegate(this);
    addGestureRecognizer(tap);
}

bool MJMaterialSwitch::shouldReceiveTouch(ui::GestureRecognizer& /*recognizer*/, const ui::Touch& touch) {
    // The thumb handles its own taps; the area's tap would toggle a second time.
    return !switchThumb || touch.view() != switchThumb.get();
}

void MJMaterialSwitch::applyColors(bool on) {
    if (!switchThumb || !track) return;
    if (isEnabled()) {
        switchThumb->setBackgroundColor(on ? thumbOnTintColor : thumbOffTintColor);
        track->setBackgroundColor(on ? trackOnTintColor : trackOffTintColor);
    } else {
        switchThumb->setBackgroundColor(thumbDisabledTintColor);
        track->setBackgroundColor(trackDisabledTintColor);
    }
}

void MJMaterialSwitch::setThumbX(ui::Float x) {
    auto frame = switchThumb->frame();
    frame.origin.x = x;
    switchThumb->setFrame(frame);
}

void MJMaterialSwitch::switchAreaTapped(ui::GestureRecognizer& /*recognizer*/) { switchThumbTapped(); }

void MJMaterialSwitch::switchThumbTapped() {
    if (const auto owner = delegate.lock()) owner->switchWillToggle(*this, isOn);
    changeThumbState();
    if (isRippleEnabled) animateRippleEffect();
}

void MJMaterialSwitch::changeThumbState() {
    if (isOn) {
        changeThumbStateOFFwithAnimation();
    } else {
        changeThumbStateONwithAnimation();
    }
}

void MJMaterialSwitch::changeThumbStateONwithAnimation() { slide(true); }

void MJMaterialSwitch::changeThumbStateOFFwithAnimation() { slide(false); }

void MJMaterialSwitch::slide(bool on) {
    if (!switchThumb || !thumbOnPosition_ || !thumbOffPosition_) return;
    const ui::Float bounce = bounceOffset_.value_or(0);
    const ui::Float end = on ? *thumbOnPosition_ : *thumbOffPosition_;
    const ui::Float overshoot = on ? end + bounce : end - bounce;
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(
        0.15, 0.05, ui::animationCurveEaseInOut,
        [this, overshoot, on] {
            setThumbX(overshoot);
            applyColors(on);
            setUserInteractionEnabled(false);
        },
        [weak, on, end](bool) {
            auto view = weak.lock();
            if (!view) return;
            auto& self = static_cast<MJMaterialSwitch&>(*view);
            if (self.isOn != on) {
                self.isOn = on;
                self.sendActionsForControlEvents(ui::valueChanged);
            }
            self.isOn = on;
            ui::View::animate(0.15, [&self, end] { self.setThumbX(end); },
                              [weak](bool) {
                                  if (auto settled = weak.lock()) settled->setUserInteractionEnabled(true);
                              });
        });
}

void MJMaterialSwitch::changeThumbStateONwithoutAnimation() { jump(true); }

void MJMaterialSwitch::changeThumbStateOFFwithoutAnimation() { jump(false); }

void MJMaterialSwitch::jump(bool on) {
    isOn = on;
    if (!switchThumb || !thumbOnPosition_ || !thumbOffPosition_) return;
    setThumbX(on ? *thumbOnPosition_ : *thumbOffPosition_);
    applyColors(on);
}

void MJMaterialSwitch::setOn(bool on, bool animated) {
    if (animated) {
        on ? changeThumbStateONwithAnimation() : changeThumbStateOFFwithAnimation();
    } else {
        on ? changeThumbStateONwithoutAnimation() : changeThumbStateOFFwithoutAnimation();
    }
}

void MJMaterialSwitch::setEnabled(bool enabled) {
    ui::Control::setEnabled(enabled);
    applyColors(isOn);
}

void MJMaterialSwitch::initializeRipple() {
    if (!switchThumb) return;
    const auto frame = switchThumb->frame();
    const ui::Float w = frame.size.width;
    const ui::Float h = frame.size.height;
    const ui::Float r = switchThumb->layer().cornerRadius();
    const ui::Rect box{-w / 4, -h / 4, 2 * h, 2 * h};
    rippleLayer_ = ui::ShapeLayer::create();
    rippleLayer_->setPath(ui::Path::roundedRect(box, 2 * r));
    rippleLayer_->setFrame(box);
    rippleLayer_->setOpacity(0.2);
    rippleLayer_->setStrokeColor(ui::Color::clear());
    rippleLayer_->setFillColor(rippleFillColor);
    rippleLayer_->setLineWidth(0);
    // Under the thumb's own drawing (its background and image).
    switchThumb->layer().insertSublayer(rippleLayer_, 0);
}

void MJMaterialSwitch::animateRippleEffect() {
    if (!rippleLayer_) initializeRipple();
    if (!rippleLayer_) return;
    auto ripple = rippleLayer_;
    ripple->setOpacity(0);
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::Transaction::begin();
    ui::Transaction::setCompletionBlock([weak, ripple] {
        ripple->removeFromSuperlayer();
        auto view = weak.lock();
        if (!view) return;
        auto& self = static_cast<MJMaterialSwitch&>(*view);
        // A ripple of a newer touch stays.
        if (self.rippleLayer_ == ripple) self.rippleLayer_.reset();
    });
    ripple->addAnimation(materialSwitchRipple(0.5, 1.25, 0.4, 0.0));
    ui::Transaction::commit();
}

void MJMaterialSwitch::onTouchDown(ui::Button& /*button*/, const MJMaterialSwitchTouch* /*touch*/) {
    if (!isRippleEnabled) return;
    initializeRipple();
    if (!rippleLayer_) return;
    ui::Transaction::begin();
    rippleLayer_->addAnimation(materialSwitchRipple(0.0, 1.0, 0.0, 0.2));
    ui::Transaction::commit();
}

void MJMaterialSwitch::onTouchDragInside(ui::Button& button, const MJMaterialSwitchTouch* touch) {
    if (touch == nullptr || !thumbOnPosition_ || !thumbOffPosition_) return;
    const ui::Float step = touch->location.x - touch->previousLocation.x;
    const ui::Float x = std::clamp(button.frame().origin.x + step, *thumbOffPosition_, *thumbOnPosition_);
    if (x != button.frame().origin.x) {
        auto frame = button.frame();
        frame.origin.x = x;
        button.setFrame(frame);
    }
}

void MJMaterialSwitch::onTouchUpOutsideOrCanceled(ui::Button& button, const MJMaterialSwitchTouch* touch) {
    if (touch == nullptr) return;
    const ui::Float x = button.frame().origin.x + (touch->location.x - touch->previousLocation.x);
    if (x > (frame().size.width - button.frame().size.width) / 2) {
        changeThumbStateONwithAnimation();
    } else {
        changeThumbStateOFFwithAnimation();
    }
    if (isRippleEnabled) animateRippleEffect();
}

}  // namespace kartova
