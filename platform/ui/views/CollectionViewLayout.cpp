#include "ui/views/CollectionViewLayout.hpp"

#include "ui/views/CollectionView.hpp"

namespace kartova::ui {

CollectionViewLayoutAttributes CollectionViewLayoutAttributes::forCell(const IndexPath& indexPath, const Rect& frame) {
    CollectionViewLayoutAttributes a;
    a.indexPath = indexPath;
    a.frame = frame;
    return a;
}

CollectionViewLayoutAttributes CollectionViewLayoutAttributes::forSupplementaryView(std::string kind,
                                                                                     const IndexPath& indexPath,
                                                                                     const Rect& frame) {
    CollectionViewLayoutAttributes a;
    a.category = ElementCategory::supplementaryView;
    a.elementKind = std::move(kind);
    a.indexPath = indexPath;
    a.frame = frame;
    return a;
}

void CollectionViewLayoutAttributes::setSize(const Size& s) {
    const Point c = center();
    frame.size = s;
    setCenter(c);
}

std::vector<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElements(const Rect&) const {
    return {};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItem(const IndexPath&) const {
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryView(
    const std::string&, const IndexPath&) const {
    return std::nullopt;
}

bool CollectionViewLayout::shouldInvalidateLayout(const Rect&) const { return false; }

void CollectionViewLayout::invalidateLayout() {
    invalidated_ = true;
    if (host_) host_->setNeedsLayout();
}

void CollectionViewLayout::prepareIfNeeded() {
    if (!invalidated_) return;
    invalidated_ = false;
    prepare();
}

Point CollectionViewLayout::targetContentOffset(const Point& proposed, const Point&) const { return proposed; }

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::initialLayoutAttributesForAppearingItem(
    const IndexPath& indexPath) const {
    auto a = layoutAttributesForItem(indexPath);
    if (a) a->alpha = 0;
    return a;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::finalLayoutAttributesForDisappearingItem(
    const IndexPath& indexPath) const {
    if (!collectionView_) return std::nullopt;
    auto a = collectionView_->layoutAttributesBeforeUpdate(indexPath);
    if (a) a->alpha = 0;
    return a;
}

void CollectionViewLayout::attach(CollectionViewCore* view) {
    host_ = view;
    collectionView_ = dynamic_cast<CollectionView*>(view);
    invalidated_ = true;
    collectionViewDidChange();
}

}  // namespace kartova::ui
