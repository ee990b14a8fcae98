#include "kartova/elements/reusable/bubbles/BubbleCollectionViewCell.hpp"

#include "kartova/elements/reusable/bubbles/BubbleCellStyle.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/Outlets.hpp"

#include <any>

namespace kartova {

namespace {

// The size the nibs give their cells; the layout sizes them from then on.
const ui::Rect kNibCellFrame{0, 0, 40, 40};

}  // namespace

BubbleCollectionViewCell::BubbleCollectionViewCell(const Coder& coder) : ui::CollectionViewCell(coder.frame) {
    if (!coder.picture) return;
    contentView()->addSubview(coder.picture);
    BubbleCellStyle::rasterize(*coder.picture);
    coder.picture->setClipsToBounds(true);
}

void BubbleCollectionViewCell::registerNibOf(ui::ScreenRegistry& registry, const char* nibName, const char* outlet,
                                             Maker make) {
    if (registry.hasNib(nibName)) return;
    registry.registerNib(nibName, [nibName, outlet, make](std::any& /*owner*/) -> std::shared_ptr<ui::View> {
        Coder coder;
        coder.frame = kNibCellFrame;
        coder.picture = ui::View::make<ui::ImageView>(ui::Rect{{}, kNibCellFrame.size});
        coder.picture->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        auto cell = make(coder);
        ui::outletsOf(*cell).add(nibName, outlet, coder.picture);
        return cell;
    });
}

void BubbleCollectionViewCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    if (auto picture = pictureView()) {
        picture->setContentMode(ui::ContentMode::scaleAspectFill);
        nibPicture_ = picture->image();
    }
}

void BubbleCollectionViewCell::draw(const ui::Rect& rect) {
    ui::CollectionViewCell::draw(rect);
    setupBubble();
}

void BubbleCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    setupBubble();
}

void BubbleCollectionViewCell::applyLayoutAttributes(const ui::CollectionViewLayoutAttributes& attributes) {
    ui::CollectionViewCell::applyLayoutAttributes(attributes);
    setFrame(attributes.frame);
    setAlpha(attributes.alpha);
    setNeedsLayout();
}

void BubbleCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    if (auto picture = pictureView()) {
        picture->setImage(nibPicture_);
        picture->layer().setCornerRadius(0);
        picture->layer().setBorderWidth(0);
    }
}

void BubbleCollectionViewCell::setupBubble() {
    const KovaBubble* bubble = currentBubble();
    auto picture = pictureView();
    if (!bubble || !picture) return;
    BubbleCellStyle::applyRoundness(*picture, *bubble, contentView()->bounds().size.width);
    BubbleCellStyle::applyBorder(*picture, *bubble);
}

ImageBubbleCollectionViewCell::ImageBubbleCollectionViewCell(const Coder& coder)
    : BubbleCollectionViewCell(coder), imageView(coder.picture) {}

void ImageBubbleCollectionViewCell::registerNib(ui::ScreenRegistry& registry) {
    registerNibOf(registry, kNibName, "imageView", [](const Coder& coder) -> std::shared_ptr<BubbleCollectionViewCell> {
        return ui::View::make<ImageBubbleCollectionViewCell>(coder);
    });
}

void ImageBubbleCollectionViewCell::prepareForReuse() {
    bubble.reset();
    BubbleCollectionViewCell::prepareForReuse();
}

RatingBubbleCell::RatingBubbleCell(const Coder& coder) : BubbleCollectionViewCell(coder), ratingImage(coder.picture) {}

void RatingBubbleCell::registerNib(ui::ScreenRegistry& registry) {
    registerNibOf(registry, kNibName, "ratingImage", [](const Coder& coder) -> std::shared_ptr<BubbleCollectionViewCell> {
        return ui::View::make<RatingBubbleCell>(coder);
    });
}

void RatingBubbleCell::prepareForReuse() {
    bubble.reset();
    BubbleCollectionViewCell::prepareForReuse();
}

}  // namespace kartova
