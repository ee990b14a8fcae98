#include "kartova/elements/widgets/DoubleVerificationButton.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {
namespace {

/// The single-line width of `text` in `font`.
ui::Float textWidth(const std::string& text, const ui::Font& font) {
    if (text.empty()) return 0;
    ui::Label measure;
    measure.setFont(font);
    measure.setNumberOfLines(1);
    measure.setText(text);
    return measure.sizeThatFits({1e6, 1e6}).width;
}

std::shared_ptr<const ui::Image> templateOf(const std::shared_ptr<const ui::Image>& image) {
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr;
}

}  // namespace

DoubleVerificationButton::DoubleVerificationButton(const ui::Rect& frame, std::shared_ptr<const ui::Image> shortStateImage,
                                                   std::shared_ptr<const ui::Image> longStateImage,
                                                   std::string tapTextDescription,
                                                   std::optional<std::string> longTapTextDescription,
                                                   ui::Color backgroundColor, ui::Font textFont, ui::Color textColor,
                                                   std::string imageTintColorKey, double animationDuration,
                                                   bool supportsLongPress, bool supportsLongPressOnLongStateButton)
    : ui::View(frame),
      firstImage_(std::move(shortStateImage)),
      secondImage_(std::move(longStateImage)),
      tapTextDescription_(std::move(tapTextDescription)),
      longTapTextDescription_(std::move(longTapTextDescription)),
      textFont_(std::move(textFont)),
      textColor_(textColor),
      imageTintColorKey_(std::move(imageTintColorKey)),
      animationDuration_(animationDuration),
      supportsLongPressOnLongStateButton_(supportsLongPressOnLongStateButton),
      supportsLongPress_(supportsLongPress) {
    setBackgroundColor(backgroundColor);
    const std::weak_ptr<bool> alive = alive_;
    returnObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        returnToNormalStateNotification, [this, alive](const foundation::Notification&) {
            if (alive.lock()) returnToShortState();
        });
    setUpImage();
    setUpLabel();
    setUpGestures();
    computeScaleFactors();
}

DoubleVerificationButton::~DoubleVerificationButton() {
    *alive_ = false;
    if (tapDelay_) tapDelay_(true);
}

void DoubleVerificationButton::layoutSubviews() {
    ui::View::layoutSubviews();
    setUpImage();
    setUpLabel();
    setUpGestures();
    computeScaleFactors();
}

void DoubleVerificationButton::setUpImage() {
    // The icon is centred in the button's left square, whatever its width.
    const ui::Float h = bounds().height();
    const ui::Rect rect{h / 2 - imageHeight / 2, (h - imageHeight) / 2, imageHeight, imageHeight};
    if (imageView) {
        imageView->setFrame(rect);
        return;
    }
    imageView = ui::View::make<ui::ImageView>();
    imageView->setFrame(rect);
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView->setImage(firstImage_);
    if (!imageTintColorKey_.empty()) ThemeBindings::set_tintColor(*imageView, imageTintColorKey_);
    addSubview(imageView);
}

void DoubleVerificationButton::setUpLabel() {
    if (!label) {
        label = ui::View::make<ui::Label>();
        label->setFont(textFont_);
        label->setTextAlignment(ui::TextAlignment::center);
        label->setTextColor(textColor_);
        addSubview(label);
    }
    const ui::Float h = frame().height();
    const ui::Float w = frame().width();
    const ui::Float iconMaxX = imageView ? imageView->frame().maxX() : 0;
    const ui::Float iconWidth = imageView ? imageView->frame().width() : 0;
    label->setFrame({iconMaxX + padding_, (h - 0.6 * h) / 2, std::max<ui::Float>(0, 0.8 * w - iconWidth - padding_),
                     0.6 * h});
}

void DoubleVerificationButton::computeScaleFactors() {
    // Armed, the button is at least twice as wide as collapsed.
    const ui::Float half = bounds().height() / 2;
    const auto factor = [&](const std::string& text) {
        const double f = half > 0 ? textWidth(text, textFont_) / half : 0;
        return f <= 2.0 ? 2.0 : f;
    };
    scaleTapFactor_ = factor(tapTextDescription_);
    scaleLongPressFactor_ = factor(longTapTextDescription_.value_or(""));
}

void DoubleVerificationButton::setUpGestures() {
    if (tapGesture_) return;
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { handleSingleTap(); });
    tapGesture_->setNumberOfTapsRequired(1);
    longTapGesture_ = std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::began) handleLongTap();
    });
    longTapGesture_->setMinimumPressDuration(longPressSeconds);
    longTapGesture_->setDelegate(this);
    addGestureRecognizer(tapGesture_);
    addGestureRecognizer(longTapGesture_);
}

bool DoubleVerificationButton::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch&) {
    // Every touch on the button is felt at touch-down.
    if (&recognizer == longTapGesture_.get()) Manager::generateFeedback(FeedbackType::medium);
    return true;
}

void DoubleVerificationButton::setWasTapped(bool tapped) {
    wasTapped_ = tapped;
    if (!tapped) return;
    if (tapDelay_) tapDelay_(true);
    const std::weak_ptr<bool> alive = alive_;
    tapDelay_ = Utilities::delay(inputLockSeconds, [this, alive] {
        if (alive.lock()) setWasTapped(false);
    });
}

void DoubleVerificationButton::setEnabled(bool enabled) {
    if (!enabled) returnToShortState();
    enabled_ = enabled;
    if (tapGesture_) tapGesture_->setEnabled(enabled);
    if (longTapGesture_) longTapGesture_->setEnabled(enabled);
}

void DoubleVerificationButton::checkRTL() {
    if (!Utilities::isRTL() || !imageView || !label) return;
    imageView->setTransform(ui::AffineTransform::scale(-1, 1));
    label->setTransform(ui::AffineTransform::scale(-1, 1));
}

void DoubleVerificationButton::returnToShortState() {
    if (state_ != DoubleVerificationButtonState::longState) return;
    setWasTapped(true);
    label->setText("");
    state_ = DoubleVerificationButtonState::shortState;
    Manager::generateFeedback(FeedbackType::light);
    animateToShortState();
}

void DoubleVerificationButton::handleSingleTap() {
    if (wasTapped_) return;
    performAnimatedAction();
}

void DoubleVerificationButton::handleLongTap() {
    if (!supportsLongPress_) {
        performAnimatedAction();
        return;
    }
    if (state_ == DoubleVerificationButtonState::longState) {
        if (!supportsLongPressOnLongStateButton_) return;
        Manager::generateFeedback(FeedbackType::medium);
        label->setText("");
        state_ = DoubleVerificationButtonState::shortState;
        animateToShortState();
        return;
    }
    Manager::generateFeedback(FeedbackType::medium);
    label->setText(longTapTextDescription_.value_or(""));
    state_ = DoubleVerificationButtonState::longState;
    animateToLongState(scaleLongPressFactor_);
    wasLongTapped_ = true;
}

void DoubleVerificationButton::performAnimatedAction() {
    // While the host has the button shrunk or hidden by transform, taps change nothing.
    if (!transform().isIdentity()) return;
    const auto was = state_;
    setWasTapped(true);
    if (was == DoubleVerificationButtonState::shortState) {
        label->setText(tapTextDescription_);
        state_ = DoubleVerificationButtonState::longState;
        if (delegate) delegate->tappedOnShortStateButton();
        animateToLongState(scaleTapFactor_);
    } else {
        label->setText("");
        state_ = DoubleVerificationButtonState::shortState;
        if (delegate) {
            if (wasLongTapped_) {
                delegate->didLongPressedLongStateButton();
            } else {
                delegate->tappedOnLongStateButton();
            }
        }
        animateToShortState();
    }
    wasLongTapped_ = false;
}

void DoubleVerificationButton::animateToLongState(double scale) {
    const std::weak_ptr<bool> alive = alive_;
    const unsigned options = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState;
    ui::View::animateWithSpring(animationDuration_, 0, 0.8, 1.0, options, [this, scale] {
        auto rect = frame();
        rect.size.width *= scale;
        setFrame(rect);
        layoutIfNeeded();
    }, [this, alive](bool finished) {
        if (alive.lock() && finished && state_ == DoubleVerificationButtonState::longState && delegate) {
            delegate->didFinishAnimatingToLongState();
        }
    });
    currentScale_ = scale;
    if (imageView) ImageViewExtensions::animateChangeOfImages(*imageView, templateOf(secondImage_), imageFadeSeconds);
}

void DoubleVerificationButton::animateToShortState() {
    const std::weak_ptr<bool> alive = alive_;
    const unsigned options = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState;
    ui::View::animateWithSpring(animationDuration_, 0, 0.8, 1.0, options, [this] {
        auto rect = frame();
        rect.size.width /= currentScale_;
        setFrame(rect);
        layoutIfNeeded();
    }, [this, alive](bool finished) {
        if (alive.lock() && finished && state_ != DoubleVerificationButtonState::longState && delegate) {
            delegate->didFinishAnimatingToShortState();
        }
    });
    if (imageView) ImageViewExtensions::animateChangeOfImages(*imageView, templateOf(firstImage_), imageFadeSeconds);
}

}  // namespace kartova
