#include "kartova/elements/widgets/VerticallyButton.hpp"

#include "ui/images/Image.hpp"

namespace kartova {

VerticallyButton::VerticallyButton() : VerticallyButton(ui::Rect{}) {}

VerticallyButton::VerticallyButton(const ui::Rect& frame) : ui::Button(frame) {}

void VerticallyButton::setVerticallyAlign(bool align) {
    verticallyAlign_ = align;
    propertyDidChange();
}

void VerticallyButton::setVerticallySpacing(ui::Float spacing) {
    verticallySpacing_ = spacing;
    propertyDidChange();
}

void VerticallyButton::setVerticallyPoint(ui::Point offset) {
    verticallyPoint_ = offset;
    propertyDidChange();
}

void VerticallyButton::setSecondaryImage(std::shared_ptr<const ui::Image> image) {
    secondaryImage_ = std::move(image);
    propertyDidChange();
}

void VerticallyButton::setSecondaryHighlightedImage(std::shared_ptr<const ui::Image> image) {
    secondaryHighlightedImage_ = std::move(image);
    propertyDidChange();
}

void VerticallyButton::propertyDidChange() {
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
    // The insets are worked out in the layout pass, so a new value needs one.
    setNeedsLayout();
}

void VerticallyButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    configureVertically();
}

void VerticallyButton::configureVertically() {
    if (!verticallyAlign_) return;
    const ui::Float s = verticallySpacing_;
    const ui::Float px = verticallyPoint_.x;
    const ui::Float py = verticallyPoint_.y;
    const auto& secondary = isHighlighted() ? secondaryHighlightedImage_ : secondaryImage_;
    ui::EdgeInsets imageInsets;
    ui::EdgeInsets titleInsets = titleEdgeInsets();
    if (secondary) {
        const ui::Size size = secondary->size();
        imageInsets = {-(size.height + s) - py, -px, s + py, px};
    } else {
        const ui::Size image = imageView().frame().size;
        const ui::Size title = titleLabel().frame().size;
        imageInsets = {-(title.height + s) - py, -px, s + py, px - title.width};
        titleInsets = {-py, -image.width - px, py - (image.height + s), px};
    }
    if (imageInsets == imageEdgeInsets() && titleInsets == titleEdgeInsets()) return;
    // The insets only move the image and the title, so placing them again with the new insets
    // settles the layout in this pass.
    setImageEdgeInsets(imageInsets);
    setTitleEdgeInsets(titleInsets);
    ui::Button::layoutSubviews();
}

}  // namespace kartova
