#include "kartova/elements/widgets/EmojiRatingView.hpp"

#include "kartova/util/ManagerFeedback.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/ViewTransition.hpp"

#include <algorithm>

namespace kartova {

// === RatingButton ==============================================================================

RatingButton::RatingButton() : ui::Button(ButtonType::custom) {}

void RatingButton::animateSelection(bool isSelected) {
    ui::transitionWithView(*this, 0.3, ui::transitionCrossDissolve, [this, isSelected] { setSelected(isSelected); });
}

void RatingButton::setSelected(bool selected) {
    if (ratingAnimationSettingsDelegate != nullptr && selected != isSelected()) {
        if (selected) {
            const double scale = ratingAnimationSettingsDelegate->selectedButtonScale();
            ui::View::animate(0.2, 0, ui::animationCurveEaseOut,
                              [this, scale] { setTransform(ui::AffineTransform::scale(scale, scale)); });
        } else {
            ui::View::animate(0.1, 0, ui::animationCurveEaseIn, [this] { setTransform(ui::AffineTransform()); });
        }
    }
    ui::Button::setSelected(selected);
}

// === EmojiRatingView ===========================================================================

EmojiRatingView::EmojiRatingView() = default;

EmojiRatingView::EmojiRatingView(const ui::Rect& frame) : ui::View(frame) {}

void EmojiRatingView::appendImage(RatingImage& slot, RatingImage image, bool deselected) {
    slot = std::move(image);
    if (!slot) return;
    auto& list = deselected ? deselectedEmoji_ : emoji_;
    list.push_back(slot);
    if (deselected) {
        deselectedEmojiDidChange();
    } else {
        emojiDidChange();
    }
}

void EmojiRatingView::setEmoji(std::vector<RatingImage> images) {
    emoji_ = std::move(images);
    emojiDidChange();
}

void EmojiRatingView::setDeselectedEmoji(std::vector<RatingImage> images) {
    deselectedEmoji_ = std::move(images);
    deselectedEmojiDidChange();
}

void EmojiRatingView::emojiDidChange() {
    if (emoji_.size() == ratingButtons_.size()) {
        for (std::size_t i = 0; i < ratingButtons_.size(); ++i) {
            ratingButtons_[i]->setImage(emoji_[i], ui::controlStateSelected);
        }
    }
    setNeedsLayout();
}

void EmojiRatingView::deselectedEmojiDidChange() {
    if (deselectedEmoji_.size() == ratingButtons_.size()) {
        for (std::size_t i = 0; i < ratingButtons_.size(); ++i) {
            ratingButtons_[i]->setImage(deselectedEmoji_[i], ui::controlStateNormal);
        }
    }
    setNeedsLayout();
}

void EmojiRatingView::setRating(int rating) {
    // An index past the last image could be reported as a rating the row does not have.
    const int last = static_cast<int>(emoji_.size()) - 1;
    rating_ = std::clamp(rating, -1, std::max(last, -1));
    setNeedsLayout();
}

void EmojiRatingView::storeRating(int rating) { setRating(rating); }

double EmojiRatingView::autoButtonsWidth() const {
    const auto frame = this->frame();
    const double n = static_cast<double>(emoji_.size());
    const double s = selectedScale;
    double width = frame.size.width / (n + (n + 1) * (s - 1) * 0.5);
    if (frame.size.height < s * width) width = frame.size.height / s;
    return width;
}

double EmojiRatingView::buttonsWidth() const {
    const auto frame = this->frame();
    const double n = static_cast<double>(emoji_.size());
    const double g = spacing;
    double width = (frame.size.width - (n - 1) * g) / n;
    if (frame.size.height - g < width * selectedScale) width = (frame.size.height - g) / selectedScale;
    return width;
}

ui::Size EmojiRatingView::intrinsicContentSize() const {
    const double side = automiticSize ? autoButtonsWidth() : buttonsWidth();
    return {side, side};
}

void EmojiRatingView::createButtons() {
    if (!ratingButtons_.empty() || emoji_.empty()) return;
    for (std::size_t i = 0; i < emoji_.size(); ++i) {
        auto button = std::make_shared<RatingButton>();
        button->ratingAnimationSettingsDelegate = this;
        RatingImage normal;
        if (!deselectedEmoji_.empty()) {
            if (i < deselectedEmoji_.size()) normal = deselectedEmoji_[i];
        } else if (emoji_[i]) {
            normal = emoji_[i]->greyscale()->withAlpha(0.5);
        }
        button->setBackgroundImage(normal, ui::controlStateNormal);
        button->setBackgroundImage(emoji_[i], ui::controlStateSelected);
        button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
        button->setUserInteractionEnabled(false);
        ratingButtons_.push_back(button);
        addSubview(button);
    }
}

void EmojiRatingView::layoutSubviews() {
    ui::View::layoutSubviews();
    createButtons();
    const auto count = static_cast<int>(ratingButtons_.size());
    const double width = frame().size.width;
    const ui::Size buttonSize = intrinsicContentSize();
    for (int k = 0; k < count; ++k) {
        const int i = isRTL ? count - 1 - k : k;
        double centerX = 0;
        if (automiticSize) {
            const double w = autoButtonsWidth();
            const double n = static_cast<double>(emoji_.size());
            const double gap = (width - w * n) / (n + 1);
            centerX = (w * 0.5 + gap) + i * (w + gap);
        } else {
            // The row is centred in the control.
            const double w = buttonsWidth();
            const double row = count * w + (count - 1) * spacing;
            centerX = (width - row) / 2 + w / 2 + i * (w + spacing);
        }
        auto& button = *ratingButtons_[static_cast<std::size_t>(k)];
        button.setCenter({centerX, button.center().y});
        button.setBounds({button.bounds().origin, buttonSize});
        button.setCenter({centerX, bounds().size.height / 2});
    }
    updateButtonsSelectedState();
}

void EmojiRatingView::deselectAllAtOnce() {
    for (auto& button : ratingButtons_) button->setSelected(false);
}

void EmojiRatingView::deselectButtons(int /*forRating*/) { deselectAllAtOnce(); }

void EmojiRatingView::updateButtonsSelectedState() {
    if (rating_ == -1) {
        deselectAllAtOnce();
        shownRating_ = -1;
        return;
    }
    if (rating_ >= static_cast<int>(ratingButtons_.size())) return;
    // A layout pass that shows the same rating again is no news to the shopper's finger.
    if (rating_ != shownRating_) Manager::generateFeedback(FeedbackType::light);
    shownRating_ = rating_;
    if (!rangeFromFirstSelection) {
        // The chosen button is left selected rather than deselected and selected again, which
        // would shrink and regrow it at every layout pass.
        for (int i = 0; i < static_cast<int>(ratingButtons_.size()); ++i) {
            if (i != rating_) ratingButtons_[static_cast<std::size_t>(i)]->setSelected(false);
        }
        ratingButtons_[static_cast<std::size_t>(rating_)]->setSelected(true);
        return;
    }
    setSelectedFromFirstTo(rating_);
}

void EmojiRatingView::setSelectedFromFirstTo(int rating) {
    const auto count = static_cast<int>(ratingButtons_.size());
    // The buttons past the chosen one go; the chosen one and those before it stay or come.
    if (rating > 0) {
        for (int i = rating + 1; i < count; ++i) ratingButtons_[static_cast<std::size_t>(i)]->animateSelection(false);
    } else {
        for (int i = 1; i < count; ++i) ratingButtons_[static_cast<std::size_t>(i)]->setSelected(false);
    }
    for (int i = 0; i <= rating && i < count; ++i) ratingButtons_[static_cast<std::size_t>(i)]->animateSelection(true);
}

void EmojiRatingView::sendRating() {
    const auto owner = delegate.lock();
    if (owner) owner->saveRating(*this, rating_ + 1);
    if (const auto bubbles = bubbleDelegate.lock()) {
        if (rating_ < 0 || rating_ >= static_cast<int>(ratingButtons_.size())) {
            bubbles->updateBubbleWithRating(nullptr);
        } else if (static_cast<std::size_t>(rating_) < emoji_.size() && emoji_[static_cast<std::size_t>(rating_)]) {
            bubbles->updateBubbleWithRating(emoji_[static_cast<std::size_t>(rating_)]);
        }
    }
    oldRating_ = rating_;
    didMoved_ = false;
    if (owner) owner->setScrollingBlock(false);
}

void EmojiRatingView::touchesBegan(const ui::TouchSet& touches, const ui::Event& /*event*/) {
    handleTouchEvent(touches, TouchPhase::began);
}

void EmojiRatingView::touchesMoved(const ui::TouchSet& touches, const ui::Event& /*event*/) {
    handleTouchEvent(touches, TouchPhase::moved);
}

void EmojiRatingView::touchesEnded(const ui::TouchSet& touches, const ui::Event& /*event*/) {
    handleTouchEvent(touches, TouchPhase::ended);
}

void EmojiRatingView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& /*event*/) {
    handleTouchEvent(touches, TouchPhase::cancelled);
}

void EmojiRatingView::handleTouchEvent(const ui::TouchSet& touches, TouchPhase phase) {
    if (touches.empty()) return;
    const double x = touches.front()->locationIn(this).x;
    if (ratingButtons_.empty()) return;

    const auto first = ratingButtons_.front()->frame();
    const bool beforeFirst = isRTL ? x > first.maxX() : x < first.minX();
    if (rangeFromFirstSelection && beforeFirst) {
        setRating(-1);
        deselectAllAtOnce();
        sendRating();
        return;
    }

    bool hit = false;
    for (std::size_t index = 0; index < ratingButtons_.size(); ++index) {
        const auto& button = *ratingButtons_[index];
        const auto frame = button.frame();
        if (x < frame.minX() || x > frame.maxX()) continue;
        const int i = static_cast<int>(index);
        switch (phase) {
            case TouchPhase::began:
                return;
            case TouchPhase::moved:
                didMoved_ = true;
                if (const auto owner = delegate.lock()) owner->setScrollingBlock(true);
                if (i != rating_) {
                    storeRating(i);
                    return;
                }
                hit = true;
                continue;
            case TouchPhase::ended:
            case TouchPhase::cancelled:
                if (button.isSelected() && !didMoved_) {
                    if (rangeFromFirstSelection && i != rating_) {
                        storeRating(i);
                    } else {
                        deselectAllAtOnce();
                        setRating(-1);
                    }
                    sendRating();
                    return;
                }
                if (i != rating_) {
                    storeRating(i);
                    sendRating();
                    return;
                }
                if (didMoved_ && rating_ != oldRating_) {
                    sendRating();
                    return;
                }
                hit = true;
                continue;
        }
    }

    if (phase != TouchPhase::ended) return;
    if (didMoved_) {
        if (!hit && rating_ != oldRating_) sendRating();
    } else if (!rangeFromFirstSelection) {
        if (rating_ != -1) {
            deselectAllAtOnce();
            setRating(-1);
            sendRating();
            return;
        }
    } else {
        // A tap past the row picks the nearest button on its near side.
        std::optional<int> nearest;
        for (std::size_t index = 0; index < ratingButtons_.size(); ++index) {
            const auto frame = ratingButtons_[index]->frame();
            if (!isRTL && frame.maxX() < x) nearest = static_cast<int>(index);
            if (isRTL && frame.minX() < x && !nearest) nearest = static_cast<int>(index);
        }
        if (!nearest) return;
        storeRating(*nearest);
        sendRating();
        return;
    }
    didMoved_ = false;
    if (const auto owner = delegate.lock()) owner->setScrollingBlock(false);
}

}  // namespace kartova
