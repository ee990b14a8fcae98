#include "kartova/elements/reusable/bubbles/CommentBubbleFrameCell.hpp"

#include "kartova/elements/reusable/bubbles/BubbleCellStyle.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

namespace kartova {

// --- Comment --------------------------------------------------------------------------------

CommentBubbleFrameCell::CommentBubbleFrameCell() : CommentBubbleFrameCell(ui::Rect{}) {}

CommentBubbleFrameCell::CommentBubbleFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    setupBubble();
    if (image_) {
        BubbleCellStyle::rasterize(*image_);
        image_->setClipsToBounds(true);
    }
}

void CommentBubbleFrameCell::setBubble(std::shared_ptr<CommentBubble> bubble) {
    auto old = std::move(bubble_);
    bubble_ = std::move(bubble);
    if (!bubble_ || bubblesEqual(old.get(), bubble_.get())) return;
    if (image_) image_->setImage(ResourceManager::shared().UIImageBy(bubble_->imageKeyPath, true));
    setupBubble();
}

void CommentBubbleFrameCell::initimage() {
    BubbleCellStyle::placeImageView(image_, containerView.get(),
                                    {0, 0, containerViewFrame.size.width, containerViewFrame.size.height});
}

void CommentBubbleFrameCell::setupBubble() {
    setBackgroundColor(ui::Color::clear());
    initimage();
    if (!bubble_) return;
    image_->setContentMode(ui::ContentMode::scaleAspectFill);
    if (bubble_->tintColor) image_->setTintColor(bubble_->tintColor);
    BubbleCellStyle::applyRoundness(*image_, *bubble_, containerViewFrame.size.width);
    BubbleCellStyle::applyBorder(*image_, *bubble_);
    BubbleCellStyle::rasterize(*image_);
}

void CommentBubbleFrameCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupBubble();
}

void CommentBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupBubble();
}

void CommentBubbleFrameCell::prepareForReuse() {
    ReusebleCell::prepareForReuse();
    bubble_ = nullptr;
    if (image_) {
        image_->setImage(nullptr);
        image_->setTintColor(std::nullopt);
    }
}

// --- Favourite ------------------------------------------------------------------------------

FavoriteBubbleFrameCell::FavoriteBubbleFrameCell() : FavoriteBubbleFrameCell(ui::Rect{}) {}

FavoriteBubbleFrameCell::FavoriteBubbleFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    setupBubble();
    if (image_) {
        BubbleCellStyle::rasterize(*image_);
        image_->setClipsToBounds(true);
    }
    if (!StoreLinks::isFromAppStore()) {
        setAccessibilityElement(true);
        setAccessibilityIdentifier("favorite_bubble");
    }
}

void FavoriteBubbleFrameCell::setBubble(std::shared_ptr<FavoriteBubble> bubble) {
    auto old = std::move(bubble_);
    bubble_ = std::move(bubble);
    if (!bubble_ || bubblesEqual(old.get(), bubble_.get())) return;
    setupBubble();
}

void FavoriteBubbleFrameCell::initimage() {
    const auto size = containerViewFrame.size;
    if (size.width == 0 && size.height == 0) return;
    BubbleCellStyle::placeImageView(image_, containerView.get(),
                                    {size.width * 0.25, size.height * 0.25, size.width * 0.5, size.height * 0.5});
}

void FavoriteBubbleFrameCell::setupBubble() {
    setBackgroundColor(ui::Color::clear());
    initimage();
    if (!bubble_ || !image_) return;
    image_->setContentMode(ui::ContentMode::scaleAspectFill);
    if (auto picture = ResourceManager::shared().UIImageBy(bubble_->imageKeyPath, true)) {
        if (bubble_->tintColor) {
            image_->setImage(picture->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
            image_->setTintColor(bubble_->tintColor);
        } else {
            image_->setImage(std::move(picture));
        }
    }
    if (bubble_->backgroundColor) {
        setBackgroundColor(bubble_->backgroundColor);
        ViewExtensions::roundCorners(*this);
    }
}

void FavoriteBubbleFrameCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupBubble();
}

void FavoriteBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupBubble();
}

void FavoriteBubbleFrameCell::prepareForReuse() {
    ReusebleCell::prepareForReuse();
    bubble_ = nullptr;
    setBackgroundColor(ui::Color::clear());
    layer().setCornerRadius(0);
    if (image_) {
        image_->setImage(nullptr);
        image_->setTintColor(std::nullopt);
    }
}

}  // namespace kartova
