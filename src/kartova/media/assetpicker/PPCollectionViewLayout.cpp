#include "kartova/media/assetpicker/PPCollectionViewLayout.hpp"

#include <algorithm>

namespace kartova {

void PPCollectionViewLayout::prepare() {
    attributes_.clear();
    contentSize_ = {};
    auto provider = itemsInfoProvider.lock();
    if (!provider) return;
    const long n = provider->layoutNumberOfItems(0);
    double x = 0;
    for (long i = 0; i < n; ++i) {
        const auto indexPath = ui::IndexPath::forItem(i, 0);
        const auto size = provider->layoutSizeForItem(indexPath);
        attributes_.push_back(ui::CollectionViewLayoutAttributes::forCell(indexPath, {x, 0, size.width, size.height}));
        x = attributes_.back().frame.maxX() + spacing;
    }
    // The right edge of the last item, no trailing gap.
    contentSize_ = {std::max(0.0, x - spacing), 0};
}

std::vector<ui::CollectionViewLayoutAttributes> PPCollectionViewLayout::layoutAttributesForElements(
    const ui::Rect& rect) const {
    std::vector<ui::CollectionViewLayoutAttributes> found;
    for (const auto& a : attributes_) {
        if (a.frame.intersects(rect)) found.push_back(a);
    }
    return found;
}

std::optional<ui::CollectionViewLayoutAttributes> PPCollectionViewLayout::layoutAttributesForItem(
    const ui::IndexPath& indexPath) const {
    if (indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= attributes_.size()) return std::nullopt;
    return attributes_[static_cast<std::size_t>(indexPath.item)];
}

}  // namespace kartova
