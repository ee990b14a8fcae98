#include "kartova/profile/DoubleVerificationButton.hpp"

#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {
constexpr ui::Float kDoubleVerificationButtonTextPadding = 12;
}

DoubleVerificationButton::DoubleVerificationButton(const ui::Rect& frame, std::shared_ptr<const ui::Image> shortStateImage,
                                                   std::shared_ptr<const ui::Image> longStateImage,
                                                   std::string tapTextDescription, std::string longTapTextDescription,
                                                   ui::Color backgroundColor, ui::Font textFont, ui::Color textColor,
                                                   std::string imageTintColorKey, double animationDuration,
                                                   bool supportsLongPress, bool supportsLongPressOnLongStateButton)
    : ui::View(frame),
      shortStateImage_(std::move(shortStateImage)),
      longStateImage_(std::move(longStateImage)),
      tapTextDescription_(std::move(tapTextDescription)),
      longTapTextDescription_(std::move(longTapTextDescription)),
      animationDuration_(animationDuration),
      supportsLongPress_(supportsLongPress),
      supportsLongPressOnLongStateButton_(supportsLongPressOnLongStateButton),
      shortWidth_(frame.size.width) {
    setBackgroundColor(backgroundColor);
    layer().setCornerRadius(frame.size.height / 2);
    setClipsToBounds(true);
    imageView = std::make_shared<ui::ImageView>();
    imageView->setImage(shortStateImage_);
    imageView->setContentMode(ui::ContentMode::center);
    imageView->setFrame({0, 0, frame.size.height, frame.size.height});
    if (!imageTintColorKey.empty()) ThemeBindings::set_tintColor(*imageView, imageTintColorKey);
    addSubview(imageView);
    label = std::make_shared<ui::Label>();
    label->setFont(textFont);
    label->setTextColor(textColor);
    label->setAlpha(0);
    label->setFrame({frame.size.height, 0, 0, frame.size.height});
    addSubview(label);
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { handleTap(); }));
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::began) handleLongPress();
    });
    addGestureRecognizer(longPress);
}

DoubleVerificationButton::~DoubleVerificationButton() {
    *alive_ = false;
    if (pendingReset_) pendingReset_(true);
}

void DoubleVerificationButton::setWasTapped(bool tapped) {
    wasTapped_ = tapped;
    if (pendingReset_) pendingReset_(true);
    auto alive = alive_;
    pendingReset_ = Utilities::delay(0.25, [this, alive] {
        if (*alive) wasTapped_ = false;
    });
}

void DoubleVerificationButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && state == DoubleVerificationButtonState::longState) animateToShortState();
}

void DoubleVerificationButton::checkRTL() {
    setTransform(Utilities::isRTL() ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform::identity());
    label->setTransform(Utilities::isRTL() ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform::identity());
}

void DoubleVerificationButton::applyState(bool open, const std::string& text) {
    const ui::Float height = bounds().size.height;
    ui::Float width = shortWidth_;
    if (open) {
        label->setText(text);
        const ui::Float textWidth = label->sizeThatFits({1e4, height}).width;
        width = height + textWidth + kDoubleVerificationButtonTextPadding;
        label->setFrame({height, 0, textWidth, height});
    }
    imageView->setImage(open && longStateImage_ ? longStateImage_ : shortStateImage_);
    const ui::Point origin = frame().origin;
    ui::View::animate(animationDuration_, [this, open, width, height, origin] {
        setBounds({{0, 0}, {width, height}});
        setCenter({origin.x + width / 2, origin.y + height / 2});
        label->setAlpha(open ? 1 : 0);
    });
}

void DoubleVerificationButton::animateToLongState(const std::string& text) {
    state = DoubleVerificationButtonState::longState;
    applyState(true, text);
}

void DoubleVerificationButton::animateToShortState() {
    state = DoubleVerificationButtonState::shortState;
    applyState(false, {});
}

void DoubleVerificationButton::handleTap() {
    if (!enabled_ || wasTapped_) return;
    setWasTapped(true);
    if (state == DoubleVerificationButtonState::shortState) {
        animateToLongState(tapTextDescription_);
    } else if (delegate) {
        delegate->tappedOnLongStateButton();
    }
}

void DoubleVerificationButton::handleLongPress() {
    if (!enabled_) return;
    if (state == DoubleVerificationButtonState::longState) {
        if (supportsLongPressOnLongStateButton_ && delegate) delegate->didLongPressedLongStateButton();
        return;
    }
    if (supportsLongPress_) animateToLongState(longTapTextDescription_);
}

}  // namespace kartova
