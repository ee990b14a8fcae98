#include "kartova/elements/reusable/bubbles/ImageBubbleFrameCell.hpp"

#include "kartova/elements/reusable/bubbles/BubbleCellStyle.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

namespace kartova {

namespace {
// Empty margin around a theme picture, so the glyph sits inside the round frame.
constexpr double kImageBubbleThemeInset = 8;
}  // namespace

ImageBubbleFrameCell::ImageBubbleFrameCell() : ImageBubbleFrameCell(ui::Rect{}) {}

ImageBubbleFrameCell::ImageBubbleFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    setupBubble();
    if (image_) {
        BubbleCellStyle::rasterize(*image_);
        image_->setClipsToBounds(true);
    }
}

void ImageBubbleFrameCell::setBubble(std::shared_ptr<ImageBubble> bubble) {
    auto old = std::move(bubble_);
    bubble_ = std::move(bubble);
    if (!bubble_ || bubblesEqual(old.get(), bubble_.get())) return;
    choosePicture(*bubble_);
    setupBubble();
}

void ImageBubbleFrameCell::choosePicture(const ImageBubble& bubble) {
    if (!image_) return;
    if (bubble.imageName) {
        ImageViewExtensions::cancelImageLoad(*image_);
        image_->setImage(Utilities::getImage(*bubble.imageName));
    } else if (bubble.imageURL) {
        const auto placeholder = Utilities::getPlacegolderPromoImage();
        if (BubbleCellStyle::formsURL(*bubble.imageURL)) {
            ImageViewExtensions::LoadOptions options;
            options.showPreloader = true;
            options.placeholderImage = placeholder;
            ImageViewExtensions::loadImage(image_, *bubble.imageURL, options);
        } else if (bubble.isPromoBubble) {
            ImageViewExtensions::cancelImageLoad(*image_);
            image_->setImage(placeholder);
        }
    } else if (bubble.image) {
        ImageViewExtensions::cancelImageLoad(*image_);
        image_->setImage(bubble.image);
    } else if (bubble.imageStringTheme) {
        ImageViewExtensions::cancelImageLoad(*image_);
        auto themed = ResourceManager::shared().UIImageBy(*bubble.imageStringTheme, true);
        if (themed) {
            themed = ImageExtensions::imageWithInsets(
                         *themed, {kImageBubbleThemeInset, kImageBubbleThemeInset, kImageBubbleThemeInset,
                                   kImageBubbleThemeInset})
                         ->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate);
        }
        image_->setImage(std::move(themed));
    }
}

void ImageBubbleFrameCell::initimage() {
    BubbleCellStyle::placeImageView(image_, containerView.get(),
                                    {0, 0, containerViewFrame.size.width, containerViewFrame.size.height});
}

void ImageBubbleFrameCell::setupBubble() {
    setBackgroundColor(ui::Color::clear());
    initimage();
    if (!bubble_) return;
    image_->setContentMode(ui::ContentMode::scaleAspectFit);
    BubbleCellStyle::applyRoundness(*image_, *bubble_, containerViewFrame.size.width);
    BubbleCellStyle::applyBorder(*image_, *bubble_);
    BubbleCellStyle::rasterize(*image_);
    image_->setBackgroundColor(bubble_->backgroundColor);
    if (StringExtensions::hasText(bubble_->tintColorStringTheme)) {
        image_->setTintColor(ResourceManager::shared().UIColorBy(bubble_->tintColorStringTheme));
    }
}

void ImageBubbleFrameCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupBubble();
}

void ImageBubbleFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupBubble();
}

void ImageBubbleFrameCell::prepareForReuse() {
    ReusebleCell::prepareForReuse();
    bubble_ = nullptr;
    if (!image_) return;
    ImageViewExtensions::cancelImageLoad(*image_);
    image_->setImage(nullptr);
    image_->setTintColor(std::nullopt);
}

}  // namespace kartova
