#include "kartova/profile/GenderSwitcher.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layers/Path.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

constexpr ui::Rect kDefaultFrame{0, 0, 50, 30};

ui::Rect usableFrame(const ui::Rect& frame) {
    return frame.width() == 0 || frame.height() == 0 ? kDefaultFrame : frame;
}

}  // namespace

GenderSwitcher::GenderSwitcher() : GenderSwitcher(kDefaultFrame) {}

GenderSwitcher::GenderSwitcher(const ui::Rect& frame) : ui::Control(usableFrame(frame)) { setup(); }

GenderSwitcher::~GenderSwitcher() = default;

void GenderSwitcher::setup() {
    const ui::Float w = bounds().width();
    const ui::Float h = bounds().height();

    backgroundView = ui::View::make<ui::View>(ui::Rect{0, 0, w, h});
    backgroundView->setBackgroundColor(ui::Color::clear());
    backgroundView->layer().setCornerRadius(h / 2);
    backgroundView->layer().setBorderColor(borderColor_);
    backgroundView->layer().setBorderWidth(1);
    backgroundView->setUserInteractionEnabled(false);
    backgroundView->setClipsToBounds(true);
    addSubview(backgroundView);

    onImageView = ui::View::make<ui::ImageView>(ui::Rect{0, 0, w - h, h});
    offImageView = ui::View::make<ui::ImageView>(ui::Rect{h, 0, w - h, h});
    for (const auto& side : {onImageView, offImageView}) {
        side->setAlpha(1);
        side->setContentMode(ui::ContentMode::center);
        backgroundView->addSubview(side);
    }
    onLabel = ui::View::make<ui::Label>(ui::Rect{0, 0, w - h, h});
    offLabel = ui::View::make<ui::Label>(ui::Rect{h, 0, w - h, h});
    for (const auto& label : {onLabel, offLabel}) {
        label->setTextAlignment(ui::TextAlignment::center);
        backgroundView->addSubview(label);
    }

    // Layout gives the knob its lasting size.
    thumbView = ui::View::make<ui::View>(ui::Rect{1, 1, h - 4, h - 4});
    thumbView->setBackgroundColor(thumbTintColor_);
    thumbView->layer().setCornerRadius(h / 2);
    thumbView->layer().setShadowOpacity(0.3);
    thumbView->layer().setShadowRadius(0);
    thumbView->layer().setShadowOffset({0, 0});
    thumbView->layer().setShadowColor(shadowColor_);
    thumbView->layer().setMasksToBounds(false);
    thumbView->setUserInteractionEnabled(false);
    rebuildShadowPath();
    addSubview(thumbView);

    const ui::Rect knob{0, 0, thumbView->bounds().width(), thumbView->bounds().height()};
    thumbImageView = ui::View::make<ui::ImageView>(knob);
    thumbOffImageView = ui::View::make<ui::ImageView>(knob);
    for (const auto& image : {thumbImageView, thumbOffImageView}) {
        image->setContentMode(ui::ContentMode::center);
        image->setAutoresizingMask(ui::flexibleWidth);
        thumbView->addSubview(image);
    }
    thumbOffImageView->setHidden(true);

    switchValue_ = true;
    showOn(false);
}

// --- Value ----------------------------------------------------------------------------------

void GenderSwitcher::setOn(bool on) {
    switchValue_ = on;
    if (on) {
        showOn(false);
    } else {
        showOff(false);
    }
}

void GenderSwitcher::setOn(bool isOn, bool animated) {
    switchValue_ = isOn;
    if (isOn) {
        showOn(animated);
    } else {
        showOff(animated);
    }
}

// --- Looks ----------------------------------------------------------------------------------

void GenderSwitcher::setInactiveColor(const ui::Color& color) {
    inactiveColor_ = color;
    if (!switchValue_ && !held_) {
        backgroundView->setBackgroundColor(color);
        backgroundView->layer().setBorderColor(color);
    }
}

void GenderSwitcher::setOnTintColor(const ui::Color& color) {
    onTintColor_ = color;
    if (switchValue_ && !held_) {
        backgroundView->setBackgroundColor(color);
        backgroundView->layer().setBorderColor(color);
    }
}

void GenderSwitcher::setBorderColor(const ui::Color& color) {
    borderColor_ = color;
    if (!switchValue_) backgroundView->layer().setBorderColor(color);
}

void GenderSwitcher::setThumbTintColor(const ui::Color& color) {
    if (!userDidSpecifyOnThumbTintColor_) setOnThumbTintColor(color);
    thumbTintColor_ = color;
    if (!switchValue_ && !held_) thumbView->setBackgroundColor(color);
}

void GenderSwitcher::setOnThumbTintColor(const ui::Color& color) {
    onThumbTintColor_ = color;
    userDidSpecifyOnThumbTintColor_ = true;
    if (switchValue_ && !held_) thumbView->setBackgroundColor(color);
}

void GenderSwitcher::setShadowColor(const ui::Color& color) {
    shadowColor_ = color;
    thumbView->layer().setShadowColor(color);
}

void GenderSwitcher::setRounded(bool rounded) {
    isRounded_ = rounded;
    backgroundView->layer().setCornerRadius(trackRadius());
    thumbView->layer().setCornerRadius(knobRadius());
    rebuildShadowPath();
}

void GenderSwitcher::setThumbImage(std::shared_ptr<const ui::Image> image) {
    thumbImage_ = std::move(image);
    thumbImageView->setImage(thumbImage_);
}

void GenderSwitcher::setThumbOffImage(std::shared_ptr<const ui::Image> image) {
    thumbOffImage_ = std::move(image);
    thumbOffImageView->setImage(thumbOffImage_);
}

void GenderSwitcher::setOnImage(std::shared_ptr<const ui::Image> image) {
    onImage_ = std::move(image);
    onImageView->setImage(onImage_);
}

void GenderSwitcher::setOffImage(std::shared_ptr<const ui::Image> image) {
    offImage_ = std::move(image);
    offImageView->setImage(offImage_);
}

ui::Float GenderSwitcher::trackRadius() const { return isRounded_ ? bounds().height() / 2 : 2; }

ui::Float GenderSwitcher::knobRadius() const { return isRounded_ ? bounds().height() / 2 - 1 : 2; }

void GenderSwitcher::rebuildShadowPath() {
    thumbView->layer().setShadowPath(ui::Path::roundedRect(thumbView->bounds(), thumbView->layer().cornerRadius()));
}

// --- Showing a state ------------------------------------------------------------------------

void GenderSwitcher::apply(bool animated, const std::function<void()>& changes) {
    if (!animated) {
        changes();
        return;
    }
    isAnimating_ = true;
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(kAnimationSeconds, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState, changes,
                      [this, alive](bool) {
                          if (alive.lock()) isAnimating_ = false;
                      });
}

void GenderSwitcher::placeKnob(bool atOnEnd, ui::Float width) {
    auto frame = thumbView->frame();
    frame.origin.x = atOnEnd ? bounds().width() - width - 1 : 1;
    frame.size.width = width;
    thumbView->setFrame(frame);
}

void GenderSwitcher::showOn(bool animated) {
    const ui::Float normal = bounds().height() - 2;
    const ui::Float width = held_ ? normal + kPressedGrowth : normal;
    apply(animated, [this, width] {
        placeKnob(true, width);
        backgroundView->setBackgroundColor(onTintColor_);
        backgroundView->layer().setBorderColor(onTintColor_);
        thumbView->setBackgroundColor(onThumbTintColor_);
        onImageView->setAlpha(1);
        offImageView->setAlpha(0);
        onLabel->setAlpha(1);
        offLabel->setAlpha(0);
        if (thumbOffImage_) {
            thumbImageView->setHidden(true);
            thumbOffImageView->setHidden(false);
        }
    });
    currentVisualValue_ = true;
}

void GenderSwitcher::showOff(bool animated) {
    const ui::Float normal = bounds().height() - 2;
    const bool pressed = held_;
    const ui::Float width = pressed ? normal + kPressedGrowth : normal;
    apply(animated, [this, width, pressed] {
        placeKnob(false, width);
        backgroundView->setBackgroundColor(pressed ? activeColor_ : inactiveColor_);
        backgroundView->layer().setBorderColor(borderColor_);
        thumbView->setBackgroundColor(thumbTintColor_);
        onImageView->setAlpha(0);
        offImageView->setAlpha(1);
        onLabel->setAlpha(0);
        offLabel->setAlpha(1);
        if (thumbOffImage_) {
            thumbOffImageView->setHidden(true);
            thumbImageView->setHidden(false);
        }
    });
    currentVisualValue_ = false;
}

// --- Touches --------------------------------------------------------------------------------

bool GenderSwitcher::beginTracking(const ui::Touch& touch, const ui::Event* event) {
    ui::Control::beginTracking(touch, event);
    held_ = true;
    startTrackingValue_ = switchValue_;
    didChangeWhileTracking_ = false;
    const ui::Float pressed = bounds().height() - 2 + kPressedGrowth;
    const bool onNow = switchValue_;
    apply(true, [this, pressed, onNow] {
        if (onNow) {
            placeKnob(true, pressed);
            backgroundView->setBackgroundColor(onTintColor_);
            thumbView->setBackgroundColor(onThumbTintColor_);
        } else {
            auto frame = thumbView->frame();
            frame.size.width = pressed;
            thumbView->setFrame(frame);
            backgroundView->setBackgroundColor(activeColor_);
            thumbView->setBackgroundColor(thumbTintColor_);
        }
    });
    return true;
}

bool GenderSwitcher::continueTracking(const ui::Touch& touch, const ui::Event* event) {
    ui::Control::continueTracking(touch, event);
    const bool overOnHalf = touch.locationIn(this).x > bounds().width() / 2;
    if (overOnHalf) {
        showOn(true);
    } else {
        showOff(true);
    }
    if (overOnHalf != startTrackingValue_) didChangeWhileTracking_ = true;
    return true;
}

void GenderSwitcher::endTracking(const ui::Touch* touch, const ui::Event* event) {
    ui::Control::endTracking(touch, event);
    held_ = false;
    const bool previous = switchValue_;
    switchValue_ = didChangeWhileTracking_ ? currentVisualValue_ : !switchValue_;
    if (switchValue_) {
        showOn(true);
    } else {
        showOff(true);
    }
    if (switchValue_ != previous) sendActionsForControlEvents(ui::valueChanged);
}

void GenderSwitcher::cancelTracking(const ui::Event* event) {
    ui::Control::cancelTracking(event);
    held_ = false;
    if (switchValue_) {
        showOn(true);
    } else {
        showOff(true);
    }
}

// --- Layout ---------------------------------------------------------------------------------

void GenderSwitcher::layoutSubviews() {
    ui::Control::layoutSubviews();
    if (isAnimating_) return;
    const ui::Float w = bounds().width();
    const ui::Float h = bounds().height();
    backgroundView->setFrame({0, 0, w, h});
    backgroundView->layer().setCornerRadius(trackRadius());
    onImageView->setFrame({0, 0, w - h, h});
    onLabel->setFrame({0, 0, w - h, h});
    offImageView->setFrame({h, 0, w - h, h});
    offLabel->setFrame({h, 0, w - h, h});
    const ui::Float knob = h - 2;
    thumbView->setFrame({switchValue_ ? w - knob - 1 : 1, 1, knob, knob});
    thumbView->layer().setCornerRadius(knobRadius());
}

}  // namespace kartova
