#include "kartova/media/imagepicker/PreviewCollectionView.hpp"

#include "kartova/util/Utilities.hpp"

#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

std::shared_ptr<const ui::Image> templateNamed(std::string_view name) {
    auto image = Utilities::getImage(name);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr;
}

}  // namespace

// --- The strip ---------------------------------------------------------------------------------

PreviewCollectionView::PreviewCollectionView()
    : ui::CollectionView(ui::Rect{}, std::make_shared<PreviewCollectionViewLayout>()) {
    panGestureRecognizer()->addTarget([this](ui::GestureRecognizer& r) { handlePan(r); });
}

PreviewCollectionViewLayout& PreviewCollectionView::imagePreviewLayout() const {
    return static_cast<PreviewCollectionViewLayout&>(*collectionViewLayout());
}

ui::Point PreviewCollectionView::centredContentOffset() const {
    auto& layout = imagePreviewLayout();
    if (!isLayoutFlipped()) return layout.centredContentOffset(contentOffset());
    // The layout thinks left to right: mirror the offset into its space and its answer back.
    const double span = std::max(contentSize().width, bounds().width()) - bounds().width();
    auto offset = contentOffset();
    offset.x = span - offset.x;
    auto centred = layout.centredContentOffset(offset);
    centred.x = span - centred.x;
    return centred;
}

bool PreviewCollectionView::bouncing() const {
    const auto offset = contentOffset();
    return offset.x < -contentInset().left || contentSize().width + contentInset().right < offset.x + frame().width();
}

void PreviewCollectionView::handlePan(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::ended) return;
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan || pan->translationIn(this) != ui::Point{0, 0} || bouncing()) return;
    const auto indexPath = indexPathForItem(recognizer.locationIn(this));
    if (!indexPath) return;
    selectItem(*indexPath, false, ui::scrollPositionNone);
    if (auto* d = delegate()) d->didSelectItemAt(*this, *indexPath);
}

// --- A preview ---------------------------------------------------------------------------------

PreviewCollectionViewCell::PreviewCollectionViewCell()
    : imageView_(std::make_shared<ui::ImageView>()),
      videoIndicatorView_(std::make_shared<ui::ImageView>(Utilities::getImage("PreviewCollectionViewCell-video"))) {
    imageView_->setContentMode(ui::ContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    videoIndicatorView_->setHidden(true);
    addSubview(imageView_);
    addSubview(videoIndicatorView_);
}

void PreviewCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    imageView_->setImage(nullptr);
    videoIndicatorView_->setHidden(true);
}

void PreviewCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    imageView_->setFrame(bounds());
    const auto& image = videoIndicatorView_->image();
    const ui::Size size = image ? image->size() : ui::Size{};
    videoIndicatorView_->setFrame({bounds().minX() + 4, bounds().maxY() - 4 - size.height, size.width, size.height});
}

// --- The check button --------------------------------------------------------------------------

std::shared_ptr<const ui::Image> PreviewSupplementaryView::checkmarkImage() {
    return templateNamed("PreviewSupplementaryView-Checkmark");
}

std::shared_ptr<const ui::Image> PreviewSupplementaryView::selectedCheckmarkImage() {
    return templateNamed("PreviewSupplementaryView-Checkmark-Selected");
}

PreviewSupplementaryView::PreviewSupplementaryView() : button_(std::make_shared<ui::Button>(ui::Button::ButtonType::custom)) {
    button_->setTintColor(ui::Color::white());
    button_->setUserInteractionEnabled(false);
    button_->setImage(checkmarkImage(), ui::controlStateNormal);
    button_->setImage(selectedCheckmarkImage(), ui::controlStateSelected);
    addSubview(button_);
    setSelected(false);
}

void PreviewSupplementaryView::setSelected(bool selected) {
    selected_ = selected;
    button_->setSelected(selected);
    reloadButtonBackground();
}

void PreviewSupplementaryView::reloadButtonBackground() {
    button_->setBackgroundColor(selected_ ? std::optional<ui::Color>(tintColor()) : std::optional<ui::Color>(ui::Color::clear()));
}

void PreviewSupplementaryView::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    button_->sizeToFit();
    const auto size = button_->frame().size;
    button_->setFrame({buttonInset.left, bounds().height() - size.height - buttonInset.bottom, size.width, size.height});
    button_->layer().setCornerRadius(size.height / 2);
}

// --- The layout --------------------------------------------------------------------------------

PreviewCollectionViewLayout::PreviewCollectionViewLayout() {
    setScrollDirection(ui::ScrollDirection::horizontal);
    // A right-to-left strip shows the row mirrored: the first preview at the right.
    setFlipsHorizontallyInOppositeLayoutDirection(true);
}

ui::CollectionViewDelegateFlowLayout* PreviewCollectionViewLayout::flowDelegate() const {
    auto* cv = collectionView();
    return cv ? dynamic_cast<ui::CollectionViewDelegateFlowLayout*>(cv->delegate()) : nullptr;
}

void PreviewCollectionViewLayout::prepare() {
    layoutAttributes_.clear();
    contentSize_ = {};
    auto* cv = collectionView();
    auto* delegate = flowDelegate();
    if (!cv || !delegate) return;
    const auto inset = sectionInset();
    double x = inset.left;
    const long sections = cv->numberOfSections();
    for (long section = 0; section < sections; ++section) {
        if (cv->numberOfItems(section) < 1) continue;
        const auto indexPath = ui::IndexPath::forItem(0, section);
        const auto size = delegate->sizeForItemAt(*cv, *this, indexPath).value_or(ui::Size{});
        auto attributes = ui::CollectionViewLayoutAttributes::forCell(indexPath, {x, inset.top, size.width, size.height});
        attributes.zIndex = 0;
        layoutAttributes_.push_back(attributes);
        x = attributes.frame.maxX() + inset.right;
    }
    contentSize_ = {x, cv->frame().height()};
}

std::vector<ui::CollectionViewLayoutAttributes> PreviewCollectionViewLayout::layoutAttributesForElements(
    const ui::Rect& rect) const {
    std::vector<ui::CollectionViewLayoutAttributes> found;
    for (const auto& cell : layoutAttributes_) {
        if (!cell.frame.intersects(rect)) continue;
        auto button = layoutAttributesForSupplementaryView(ui::kElementKindSectionHeader, cell.indexPath);
        if (!button) continue;
        found.push_back(cell);
        found.push_back(*button);
    }
    return found;
}

std::optional<ui::CollectionViewLayoutAttributes> PreviewCollectionViewLayout::layoutAttributesForItem(
    const ui::IndexPath& indexPath) const {
    // One preview per section: the section is the position.
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= layoutAttributes_.size()) return std::nullopt;
    return layoutAttributes_[static_cast<std::size_t>(indexPath.section)];
}

std::optional<ui::CollectionViewLayoutAttributes> PreviewCollectionViewLayout::layoutAttributesForSupplementaryView(
    const std::string& kind, const ui::IndexPath& indexPath) const {
    auto* cv = collectionView();
    auto* delegate = flowDelegate();
    if (!cv || !delegate) return std::nullopt;
    const auto item = layoutAttributesForItem(indexPath);
    if (!item) return std::nullopt;
    double visibleMaxX = cv->contentOffset().x + cv->bounds().width() - cv->contentInset().right;
    // Shown mirrored, the layout's trailing edge is the view's left one: the visible part's start.
    if (cv->isLayoutFlipped()) {
        visibleMaxX = std::max(cv->contentSize().width, cv->bounds().width()) - cv->contentOffset().x - cv->contentInset().left;
    }
    const auto size = delegate->referenceSizeForHeaderInSection(*cv, const_cast<PreviewCollectionViewLayout&>(*this),
                                                                indexPath.section)
                          .value_or(ui::Size{});
    const double x = std::max(item->frame.minX(), std::min(item->frame.maxX() - size.width, visibleMaxX - size.width));
    auto button = ui::CollectionViewLayoutAttributes::forSupplementaryView(kind, indexPath,
                                                                          {x, item->frame.minY(), size.width, size.height});
    button.zIndex = 1;
    button.hidden = !showsSupplementaryViews;
    return button;
}

ui::Point PreviewCollectionViewLayout::targetContentOffsetAfterUpdate(const ui::Point& proposed) const {
    ui::Point offset = proposed;
    if (invalidationCenteredIndexPath) {
        if (auto* cv = collectionView()) {
            if (auto item = layoutAttributesForItem(*invalidationCenteredIndexPath)) {
                const double width = cv->frame().width();
                offset.x = item->frame.midX() - 0.5 * width;
                offset.x = std::max(offset.x, -cv->contentInset().left);
                // Applied last: it wins when the two bounds conflict.
                offset.x = std::min(offset.x, collectionViewContentSize().width - width + cv->contentInset().right);
            }
        }
        invalidationCenteredIndexPath.reset();
    }
    return offset;
}

}  // namespace kartova
