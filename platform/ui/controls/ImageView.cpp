#include "ui/controls/ImageView.hpp"

#include "ui/layers/Layer.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {

ContentsGravity gravityFor(ContentMode mode) {
    switch (mode) {
        case ContentMode::scaleAspectFit: return ContentsGravity::resizeAspect;
        case ContentMode::scaleAspectFill: return ContentsGravity::resizeAspectFill;
        case ContentMode::center: return ContentsGravity::center;
        case ContentMode::top: return ContentsGravity::top;
        case ContentMode::bottom: return ContentsGravity::bottom;
        case ContentMode::left: return ContentsGravity::left;
        case ContentMode::right: return ContentsGravity::right;
        case ContentMode::topLeft: return ContentsGravity::topLeft;
        case ContentMode::topRight: return ContentsGravity::topRight;
        case ContentMode::bottomLeft: return ContentsGravity::bottomLeft;
        case ContentMode::bottomRight: return ContentsGravity::bottomRight;
        case ContentMode::scaleToFill:
        case ContentMode::redraw: return ContentsGravity::resize;
    }
    return ContentsGravity::resize;
}

}  // namespace

Rect rectForContentMode(ContentMode mode, const Size& content, const Rect& b) {
    const Float w = content.width, h = content.height;
    switch (mode) {
        case ContentMode::scaleToFill:
        case ContentMode::redraw: return b;
        case ContentMode::scaleAspectFit:
        case ContentMode::scaleAspectFill: {
            if (w <= 0 || h <= 0) return b;
            const Float sx = b.width() / w, sy = b.height() / h;
            const Float s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            return {b.midX() - w * s / 2, b.midY() - h * s / 2, w * s, h * s};
        }
        case ContentMode::center: return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        case ContentMode::top: return {b.midX() - w / 2, b.minY(), w, h};
        case ContentMode::bottom: return {b.midX() - w / 2, b.maxY() - h, w, h};
        case ContentMode::left: return {b.minX(), b.midY() - h / 2, w, h};
        case ContentMode::right: return {b.maxX() - w, b.midY() - h / 2, w, h};
        case ContentMode::topLeft: return {b.minX(), b.minY(), w, h};
        case ContentMode::topRight: return {b.maxX() - w, b.minY(), w, h};
        case ContentMode::bottomLeft: return {b.minX(), b.maxY() - h, w, h};
        case ContentMode::bottomRight: return {b.maxX() - w, b.maxY() - h, w, h};
    }
    return b;
}

ImageView::ImageView() : ImageView(Rect{}) {}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    layer().setContentsGravity(gravityFor(contentMode()));
}

ImageView::ImageView(std::shared_ptr<const Image> image) : ImageView(Rect{}) {
    if (image) setFrame({0, 0, image->size().width, image->size().height});
    setImage(std::move(image));
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    updateContents();
    invalidateIntrinsicContentSize();
}

void ImageView::setHighlightedImage(std::shared_ptr<const Image> image) {
    highlightedImage_ = std::move(image);
    updateContents();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateContents();
}

const std::shared_ptr<const Image>& ImageView::displayedImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

bool ImageView::isTemplate() const {
    const auto& image = displayedImage();
    return image && image->renderingMode() == Image::RenderingMode::alwaysTemplate;
}

void ImageView::setFlipsImageForRightToLeftLayoutDirection(bool flips) {
    if (flips == flipsForRightToLeft_) return;
    flipsForRightToLeft_ = flips;
    setNeedsDisplay();
}

bool ImageView::showsImageMirrored() const {
    const auto& image = displayedImage();
    if (!image || !(flipsForRightToLeft_ || image->flipsForRightToLeftLayoutDirection())) return false;
    return effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
}

void ImageView::updateContents() {
    const auto& image = displayedImage();
    if (!image) {
        layer().setContents(nullptr);
        return;
    }
    layer().setContents(isTemplate() ? std::shared_ptr<const Image>(image->tinted(tintColor())) : image);
}

void ImageView::setContentMode(ContentMode mode) {
    View::setContentMode(mode);
    layer().setContentsGravity(gravityFor(mode));
}

Rect ImageView::imageRect() const {
    const auto& image = displayedImage();
    return image ? rectForContentMode(contentMode(), image->size(), bounds()) : bounds();
}

Size ImageView::intrinsicContentSize() const {
    const auto& image = displayedImage();
    return image ? image->size() : Size{kNoIntrinsicMetric, kNoIntrinsicMetric};
}

Size ImageView::sizeThatFits(const Size& size) const {
    const auto& image = displayedImage();
    return image ? image->size() : size;
}

}  // namespace kartova::ui
