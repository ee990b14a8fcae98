#include "kartova/elements/reusable/bubbles/KovaRatingBubbleFrameCell.hpp"

#include "kartova/elements/reusable/bubbles/BubbleCellStyle.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <array>
#include <cstdio>

namespace kartova {

void KovaRatingBubbleFrameCell::prepareForReuse() {
    ReusebleCell::prepareForReuse();
    bubble_ = nullptr;
}

// --- The shopper's emoji rating -------------------------------------------------------------

RatingBubbleFrameCell::RatingBubbleFrameCell() : RatingBubbleFrameCell(ui::Rect{}) {}

RatingBubbleFrameCell::RatingBubbleFrameCell(const ui::Rect& frame) : KovaRatingBubbleFrameCell(frame) {
    setupBubble();
    if (ratingImage_) {
        BubbleCellStyle::rasterize(*ratingImage_);
        ratingImage_->setClipsToBounds(true);
    }
}

void RatingBubbleFrameCell::setBubble(std::shared_ptr<KovaRatingBubble> bubble) {
    auto old = std::move(bubble_);
    KovaRatingBubbleFrameCell::setBubble(std::move(bubble));
    // Rating bubbles never equal anything, so every RatingBubble redraws.
    if (!dynamic_cast<RatingBubble*>(bubble_.get()) || bubblesEqual(old.get(), bubble_.get())) return;
    if (ratingImage_) ratingImage_->setImage(bubble_->image);
    setupBubble();
}

void RatingBubbleFrameCell::initRatingImage() {
    const ui::Rect rect{0, 0, containerViewFrame.size.width, containerViewFrame.size.height};
    if (!ratingImage_) {
        ratingImage_ = ui::View::make<ui::ImageView>(rect);
        if (containerView) containerView->addSubview(ratingImage_);
        return;
    }
    ratingImage_->setFrame(rect);
}

void RatingBubbleFrameCell::setupBubble() {
    setBackgroundColor(ui::Color::clear());
    initRatingImage();
    if (!bubble_) return;
    ratingImage_->setContentMode(ui::ContentMode::scaleAspectFill);
    BubbleCellStyle::applyRoundness(*ratingImage_, *bubble_, containerViewFrame.size.width);
    BubbleCellStyle::applyBorder(*ratingImage_, *bubble_);
}

void RatingBubbleFrameCell::layoutSubviews() {
    KovaRatingBubbleFrameCell::layoutSubviews();
    setupBubble();
}

void RatingBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaRatingBubbleFrameCell::applyAttribute(attribute);
    setupBubble();
}

void RatingBubbleFrameCell::prepareForReuse() {
    KovaRatingBubbleFrameCell::prepareForReuse();
    if (ratingImage_) ratingImage_->setImage(nullptr);
}

// --- The retailer's rating value ------------------------------------------------------------

BrenmoorRatingBubbleFrameCell::BrenmoorRatingBubbleFrameCell() : BrenmoorRatingBubbleFrameCell(ui::Rect{}) {}

BrenmoorRatingBubbleFrameCell::BrenmoorRatingBubbleFrameCell(const ui::Rect& frame)
    : KovaRatingBubbleFrameCell(frame) {
    setupBubble();
    if (ratingImageView_) {
        BubbleCellStyle::rasterize(*ratingImageView_);
        ratingImageView_->setClipsToBounds(true);
    }
}

void BrenmoorRatingBubbleFrameCell::setBubble(std::shared_ptr<KovaRatingBubble> bubble) {
    auto old = std::move(bubble_);
    KovaRatingBubbleFrameCell::setBubble(std::move(bubble));
    const auto* value = dynamic_cast<DefaultRatingBubble*>(bubble_.get());
    if (value == nullptr || !value->rating || bubblesEqual(old.get(), bubble_.get())) return;
    if (ratingImageView_) ratingImageView_->setImage(value->image);
    if (ratingLabel_) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.1f", *value->rating);
        ratingLabel_->setText(text.data());
    }
    setupBubble();
}

void BrenmoorRatingBubbleFrameCell::initImageView() {
    const ui::Rect rect{0, 0, containerViewFrame.size.width, containerViewFrame.size.height};
    if (!ratingImageView_) {
        ratingImageView_ = ui::View::make<ui::ImageView>(rect);
        if (containerView) containerView->addSubview(ratingImageView_);
        return;
    }
    ratingImageView_->setFrame(rect);
    ratingImageView_->setContentMode(ui::ContentMode::scaleAspectFill);
}

void BrenmoorRatingBubbleFrameCell::initRatingLabel() {
    const ui::Rect rect{0, 0, containerViewFrame.size.width, containerViewFrame.size.height};
    if (!ratingLabel_) {
        ratingLabel_ = ui::View::make<ui::Label>(rect);
        ThemeBindings::set_font(*ratingLabel_, std::string(keys::theme::BubblesView::ratingLabelTextFont));
        ThemeBindings::set_textColor(*ratingLabel_, std::string(keys::theme::BubblesView::ratingLabelTextColor));
        ratingLabel_->setTextAlignment(ui::TextAlignment::center);
        if (containerView) containerView->addSubview(ratingLabel_);
        return;
    }
    ratingLabel_->setFrame(rect);
}

void BrenmoorRatingBubbleFrameCell::setupBubble() {
    setBackgroundColor(ui::Color::clear());
    initImageView();
    initRatingLabel();
    if (!bubble_) return;
    BubbleCellStyle::applyRoundness(*ratingImageView_, *bubble_, containerViewFrame.size.width);
    BubbleCellStyle::applyRoundness(*ratingLabel_, *bubble_, containerViewFrame.size.width);
}

void BrenmoorRatingBubbleFrameCell::layoutSubviews() {
    KovaRatingBubbleFrameCell::layoutSubviews();
    setupBubble();
}

void BrenmoorRatingBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaRatingBubbleFrameCell::applyAttribute(attribute);
    setupBubble();
}

void BrenmoorRatingBubbleFrameCell::prepareForReuse() {
    KovaRatingBubbleFrameCell::prepareForReuse();
    if (ratingImageView_) ratingImageView_->setImage(nullptr);
    if (ratingLabel_) ratingLabel_->setText("");
}

}  // namespace kartova
