#include "kartova/media/imagepicker/SheetCollectionViewCell.hpp"

#include "kartova/media/imagepicker/PreviewCollectionView.hpp"

#include "ui/layers/ShapeLayers.hpp"

namespace kartova {

SheetCollectionViewCell::SheetCollectionViewCell() = default;

void SheetCollectionViewCell::setBackgroundInsets(ui::EdgeInsets insets) {
    backgroundInsets_ = insets;
    reloadMask();
    reloadSeparator();
    setNeedsLayout();
}

void SheetCollectionViewCell::setRoundedCorners(RoundedCorner corners) {
    roundedCorners_ = corners;
    reloadMask();
}

void SheetCollectionViewCell::setSeparatorVisible(bool visible) {
    separatorVisible_ = visible;
    reloadSeparator();
}

void SheetCollectionViewCell::setSeparatorColor(ui::Color color) {
    separatorColor_ = color;
    if (separatorView_) separatorView_->setBackgroundColor(color);
}

void SheetCollectionViewCell::setHighlightedBackgroundColor(ui::Color color) {
    highlightedBackgroundColor_ = color;
    reloadBackground();
}

void SheetCollectionViewCell::setNormalBackgroundColor(ui::Color color) {
    normalBackgroundColor_ = color;
    reloadBackground();
}

void SheetCollectionViewCell::setHighlighted(bool highlighted) {
    ui::CollectionViewCell::setHighlighted(highlighted);
    reloadBackground();
}

void SheetCollectionViewCell::reloadBackground() {
    setBackgroundColor(isHighlighted() ? highlightedBackgroundColor_ : normalBackgroundColor_);
}

ui::Rect SheetCollectionViewCell::paintedRect() const {
    const auto& b = bounds();
    const auto& i = backgroundInsets_;
    return {b.minX() + i.left, b.minY() + i.top, b.width() - i.left - i.right, b.height() - i.top - i.bottom};
}

void SheetCollectionViewCell::reloadMask() {
    if (backgroundInsets_ == ui::EdgeInsets::zero() && roundedCorners_.kind == RoundedCorner::Kind::none &&
        !layer().mask()) {
        return;
    }
    if (!layer().mask()) {
        auto mask = ui::ShapeLayer::create();
        mask->setFrame(bounds());
        mask->setLineWidth(0);
        mask->setFillColor(ui::Color::black());
        layer().setMask(mask);
    }
    auto* mask = dynamic_cast<ui::ShapeLayer*>(layer().mask().get());
    if (!mask) return;
    mask->setFrame(bounds());
    const auto rect = paintedRect();
    const double r = roundedCorners_.radius;
    switch (roundedCorners_.kind) {
        case RoundedCorner::Kind::none: mask->setPath(ui::Path::rect(rect)); break;
        case RoundedCorner::Kind::all: mask->setPath(ui::Path::roundedRect(rect, ui::Path::allCorners, r)); break;
        case RoundedCorner::Kind::top:
            mask->setPath(ui::Path::roundedRect(rect, ui::Path::topLeft | ui::Path::topRight, r));
            break;
        case RoundedCorner::Kind::bottom:
            mask->setPath(ui::Path::roundedRect(rect, ui::Path::bottomLeft | ui::Path::bottomRight, r));
            break;
    }
}

void SheetCollectionViewCell::reloadSeparator() {
    const bool wanted = separatorVisible_ && backgroundInsets_.bottom < separatorHeight_;
    if (wanted && !separatorView_) {
        separatorView_ = std::make_shared<ui::View>();
        separatorView_->setBackgroundColor(separatorColor_);
        addSubview(separatorView_);
        setNeedsLayout();
    } else if (!wanted && separatorView_) {
        separatorView_->removeFromSuperview();
        separatorView_.reset();
    }
}

void SheetCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    reloadMask();
    if (separatorView_) {
        const auto& b = bounds();
        separatorView_->setFrame({b.minX(), b.maxY() - separatorHeight_, b.width(), separatorHeight_});
    }
}

void SheetTitleLabel::setText(std::string text) {
    ui::Label::setText(std::move(text));
    row_.titleDidChange();
}

ui::Label& SheetActionCollectionViewCell::textLabel() {
    if (!label_) {
        label_ = std::make_shared<SheetTitleLabel>(*this);
        label_->setTextColor(tintColor());
        label_->setTextAlignment(ui::TextAlignment::center);
        addSubview(label_);
    }
    return *label_;
}

void SheetActionCollectionViewCell::titleDidChange() {
    setAccessibilityLabel(label_ ? label_->text() : std::string());
}

void SheetActionCollectionViewCell::tintColorDidChange() {
    SheetCollectionViewCell::tintColorDidChange();
    textLabel().setTextColor(tintColor());
}

void SheetActionCollectionViewCell::layoutSubviews() {
    SheetCollectionViewCell::layoutSubviews();
    textLabel().setFrame(paintedRect());
}

void SheetPreviewCollectionViewCell::setCollectionView(std::shared_ptr<PreviewCollectionView> strip) {
    if (collectionView_) collectionView_->removeFromSuperview();
    collectionView_ = std::move(strip);
    if (collectionView_) {
        addSubview(collectionView_);
        setNeedsLayout();
    }
}

void SheetPreviewCollectionViewCell::prepareForReuse() {
    SheetCollectionViewCell::prepareForReuse();
    // The strip may have moved on to another row since.
    if (collectionView_ && collectionView_->superview() == this) collectionView_->removeFromSuperview();
    collectionView_.reset();
}

void SheetPreviewCollectionViewCell::layoutSubviews() {
    SheetCollectionViewCell::layoutSubviews();
    if (collectionView_) collectionView_->setFrame(paintedRect());
}

}  // namespace kartova
