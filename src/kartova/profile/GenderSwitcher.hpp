#pragma once

#include "ui/controls/Control.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// A self-drawn two-state switch: a rounded track with an image and a label for each side and
/// a round knob that slides between the ends, with a knob image per state. A tap toggles it; a
/// drag moves the knob to the half under the finger; both animate over 0.3 s. Value changed is
/// sent only when a touch changes the value, never when `setOn` is called. It starts on.
/// Main thread only.
class GenderSwitcher : public ui::Control {
public:
    static constexpr double kAnimationSeconds = 0.3;
    /// How much wider the knob grows while a finger holds the switch.
    static constexpr ui::Float kPressedGrowth = 5;

    /// 50 × 30.
    GenderSwitcher();
    /// An empty frame (no width or no height) becomes 0, 0, 50, 30.
    explicit GenderSwitcher(const ui::Rect& frame);
    ~GenderSwitcher() override;

    const char* typeName() const override { return "GenderSwitcher"; }

    bool on() const { return switchValue_; }
    /// Shows the new value at once, without an event.
    void setOn(bool on);
    /// Sets the value with or without animation; no event.
    virtual void setOn(bool isOn, bool animated);
    virtual bool isOn() const { return switchValue_; }

    // Looks; each assignment takes effect at once where the state shows it.
    const ui::Color& activeColor() const { return activeColor_; }
    /// The track's colour while a finger holds the switch off; shown from the next such touch.
    void setActiveColor(const ui::Color& color) { activeColor_ = color; }
    const ui::Color& inactiveColor() const { return inactiveColor_; }
    void setInactiveColor(const ui::Color& color);
    const ui::Color& onTintColor() const { return onTintColor_; }
    void setOnTintColor(const ui::Color& color);
    const ui::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const ui::Color& color);
    const ui::Color& thumbTintColor() const { return thumbTintColor_; }
    /// Until the on-state knob colour has been set, it follows this one (once).
    void setThumbTintColor(const ui::Color& color);
    const ui::Color& onThumbTintColor() const { return onThumbTintColor_; }
    void setOnThumbTintColor(const ui::Color& color);
    const ui::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const ui::Color& color);
    bool isRounded() const { return isRounded_; }
    /// Round ends, or corner radius 2 for the track and the knob.
    void setRounded(bool rounded);

    const std::shared_ptr<const ui::Image>& thumbImage() const { return thumbImage_; }
    /// The knob's picture in the off state (and in both when there is no on-state picture).
    void setThumbImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& thumbOffImage() const { return thumbOffImage_; }
    /// The knob's picture in the on state.
    void setThumbOffImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& onImage() const { return onImage_; }
    void setOnImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& offImage() const { return offImage_; }
    void setOffImage(std::shared_ptr<const ui::Image> image);

    /// The labels' texts and fonts are the host's.
    std::shared_ptr<ui::Label> onLabel;
    std::shared_ptr<ui::Label> offLabel;
    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<ui::View> thumbView;
    std::shared_ptr<ui::ImageView> onImageView;
    std::shared_ptr<ui::ImageView> offImageView;
    std::shared_ptr<ui::ImageView> thumbImageView;
    std::shared_ptr<ui::ImageView> thumbOffImageView;

    /// The side the knob last moved to.
    bool currentVisualValue() const { return currentVisualValue_; }
    bool isAnimating() const { return isAnimating_; }

    void showOn(bool animated);
    void showOff(bool animated);

    bool beginTracking(const ui::Touch& touch, const ui::Event* event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event* event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void cancelTracking(const ui::Event* event) override;
    void layoutSubviews() override;

private:
    void setup();
    /// Runs `changes` at once, or in the switch's 0.3 s ease-out animation.
    void apply(bool animated, const std::function<void()>& changes);
    ui::Float trackRadius() const;
    ui::Float knobRadius() const;
    void rebuildShadowPath();
    /// The knob at its state's end, `width` wide.
    void placeKnob(bool atOnEnd, ui::Float width);

    ui::Color activeColor_ = ui::Color::rgb255(216, 216, 216);
    ui::Color inactiveColor_ = ui::Color::clear();
    ui::Color onTintColor_ = ui::Color::rgb255(76, 216, 99);
    ui::Color borderColor_ = ui::Color::rgb255(199, 199, 204);
    ui::Color thumbTintColor_ = ui::Color::white();
    ui::Color onThumbTintColor_ = ui::Color::white();
    ui::Color shadowColor_ = ui::Color::clear();
    bool isRounded_ = true;
    std::shared_ptr<const ui::Image> thumbImage_;
    std::shared_ptr<const ui::Image> thumbOffImage_;
    std::shared_ptr<const ui::Image> onImage_;
    std::shared_ptr<const ui::Image> offImage_;

    bool currentVisualValue_ = false;
    bool startTrackingValue_ = false;
    bool didChangeWhileTracking_ = false;
    bool isAnimating_ = false;
    bool userDidSpecifyOnThumbTintColor_ = false;
    bool switchValue_ = false;
    /// A finger holds the switch: from the touch's begin up to its end or cancel (the control's
    /// own tracking flag is still set while the end is handled).
    bool held_ = false;
    /// Guards the animation completions against a switch that went away.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
