#include "ui/views/CollectionView.hpp"

#include <stdexcept>

namespace kartova::ui {

using Action = CollectionViewUpdateItem::Action;

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : CollectionViewCore(frame) {
    setLayoutObject(std::move(layout));
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
    if (layoutObject()) layoutObject()->invalidateLayout();
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    setLayoutObject(std::move(layout));
    reloadData();
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath& indexPath) {
    auto view = dequeueCell(reuseIdentifier, indexPath);
    auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view);
    if (!cell) throw std::invalid_argument("\"" + reuseIdentifier + "\" is not registered with a collection view cell");
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& reuseIdentifier, const IndexPath&) {
    return dequeueSupplementary(kind, reuseIdentifier);
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& indexPath) const {
    return static_cast<CollectionViewCell*>(visibleCell(indexPath));
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const {
    std::vector<CollectionViewCell*> out;
    for (auto* c : visibleCellList()) out.push_back(static_cast<CollectionViewCell*>(c));
    return out;
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    performUpdates(updates, std::move(completion));
}

void CollectionView::insertItems(const std::vector<IndexPath>& indexPaths) {
    performUpdates([&] {
        for (const auto& ip : indexPaths) recordChange({Action::insert, false, {}, ip, 0});
    }, nullptr);
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) {
    performUpdates([&] {
        for (const auto& ip : indexPaths) recordChange({Action::remove, false, ip, {}, 0});
    }, nullptr);
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    performUpdates([&] {
        for (const auto& ip : indexPaths) recordChange({Action::reload, false, ip, ip, 0});
    }, nullptr);
}

void CollectionView::moveItem(const IndexPath& from, const IndexPath& to) {
    performUpdates([&] { recordChange({Action::move, false, from, to, 0}); }, nullptr);
}

void CollectionView::insertSections(const std::vector<long>& sections) {
    performUpdates([&] {
        for (long s : sections) recordChange({Action::insert, true, {}, {0, s}, 0});
    }, nullptr);
}

void CollectionView::deleteSections(const std::vector<long>& sections) {
    performUpdates([&] {
        for (long s : sections) recordChange({Action::remove, true, {0, s}, {}, 0});
    }, nullptr);
}

void CollectionView::reloadSections(const std::vector<long>& sections) {
    performUpdates([&] {
        for (long s : sections) recordChange({Action::reload, true, {0, s}, {0, s}, 0});
    }, nullptr);
}

void CollectionView::moveSection(long from, long to) {
    performUpdates([&] { recordChange({Action::move, true, {0, from}, {0, to}, 0}); }, nullptr);
}

void CollectionView::selectItem(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition) {
    selectFromCode(indexPath, animated, scrollPosition);
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool) { deselectFromCode(indexPath); }

void CollectionView::scrollToItem(const IndexPath& indexPath, unsigned scrollPosition, bool animated) {
    if (auto a = itemAttributes(indexPath)) scrollToRect(a->frame, scrollPosition, animated);
}

long CollectionView::sourceNumberOfSections() { return dataSource_ ? dataSource_->numberOfSections(*this) : 0; }

long CollectionView::sourceNumberOfItems(long section) {
    return dataSource_ ? dataSource_->numberOfItemsInSection(*this, section) : 0;
}

std::shared_ptr<ReusableCell> CollectionView::sourceCell(const IndexPath& indexPath) {
    return dataSource_ ? dataSource_->cellForItemAt(*this, indexPath) : nullptr;
}

std::shared_ptr<View> CollectionView::sourceSupplementaryView(const std::string& kind, const IndexPath& indexPath) {
    return dataSource_ ? dataSource_->viewForSupplementaryElement(*this, kind, indexPath) : nullptr;
}

bool CollectionView::delegateShouldHighlight(const IndexPath& ip) {
    return !delegate_ || delegate_->shouldHighlightItemAt(*this, ip);
}
void CollectionView::delegateDidHighlight(const IndexPath& ip) {
    if (delegate_) delegate_->didHighlightItemAt(*this, ip);
}
void CollectionView::delegateDidUnhighlight(const IndexPath& ip) {
    if (delegate_) delegate_->didUnhighlightItemAt(*this, ip);
}
bool CollectionView::delegateShouldSelect(const IndexPath& ip) {
    return !delegate_ || delegate_->shouldSelectItemAt(*this, ip);
}
void CollectionView::delegateDidSelect(const IndexPath& ip) {
    if (delegate_) delegate_->didSelectItemAt(*this, ip);
}
bool CollectionView::delegateShouldDeselect(const IndexPath& ip) {
    return !delegate_ || delegate_->shouldDeselectItemAt(*this, ip);
}
void CollectionView::delegateDidDeselect(const IndexPath& ip) {
    if (delegate_) delegate_->didDeselectItemAt(*this, ip);
}
void CollectionView::delegateWillDisplayCell(ReusableCell& cell, const IndexPath& ip) {
    if (delegate_) delegate_->willDisplayCell(*this, static_cast<CollectionViewCell&>(cell), ip);
}
void CollectionView::delegateDidEndDisplayingCell(ReusableCell& cell, const IndexPath& ip) {
    if (delegate_) delegate_->didEndDisplayingCell(*this, static_cast<CollectionViewCell&>(cell), ip);
}
void CollectionView::delegateWillDisplaySupplementary(View& view, const std::string& kind, const IndexPath& ip) {
    if (delegate_) delegate_->willDisplaySupplementaryView(*this, view, kind, ip);
}
void CollectionView::delegateDidEndDisplayingSupplementary(View& view, const std::string& kind, const IndexPath& ip) {
    if (delegate_) delegate_->didEndDisplayingSupplementaryView(*this, view, kind, ip);
}

}  // namespace kartova::ui
