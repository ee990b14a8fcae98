#include "kartova/basket/BasketGridLayout.hpp"

#include "ui/views/CollectionView.hpp"
#include "ui/views/CollectionViewCore.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

void BasketGridLayout::prepare() {
    ui::CollectionViewFlowLayout::prepare();
    columns_.clear();
    auto* host = hostView();
    if (!host || scrollDirection() != ui::ScrollDirection::vertical) return;
    const auto insets = host->adjustedContentInset();
    width_ = std::max<ui::Float>(0, host->bounds().size.width - insets.left - insets.right);
    // As the flow lays its lines out: mirrored here unless the collection view flips itself.
    mirrored_ = !flipsHorizontallyInOppositeLayoutDirection() &&
                host->effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft;
    ui::CollectionView* grid = collectionView();
    auto* sizes = grid ? dynamic_cast<ui::CollectionViewDelegateFlowLayout*>(grid->delegate()) : nullptr;
    const long sections = host->numberOfSections();
    for (long section = 0; section < sections; ++section) {
        auto inset = sectionInset();
        auto spacing = minimumInteritemSpacing();
        auto tile = itemSize();
        if (sizes) {
            inset = sizes->insetForSectionAt(*grid, *this, section).value_or(inset);
            spacing = sizes->minimumInteritemSpacingForSectionAt(*grid, *this, section).value_or(spacing);
            if (host->numberOfItemsInSection(section) > 0) {
                tile = sizes->sizeForItemAt(*grid, *this, ui::IndexPath{0, section}).value_or(tile);
            }
        }
        Columns columns;
        columns.leading = inset.left;
        const ui::Float available = width_ - inset.left - inset.right;
        const ui::Float step = tile.width + spacing;
        if (step > 0) columns.perLine = std::max(1L, static_cast<long>(std::floor((available + spacing) / step + 1e-9)));
        // A full line reaches both insets, as the flow spreads it.
        columns.stride = columns.perLine > 1
                             ? tile.width + (available - static_cast<ui::Float>(columns.perLine) * tile.width) /
                                                static_cast<ui::Float>(columns.perLine - 1)
                             : 0;
        columns_.push_back(columns);
    }
}

long BasketGridLayout::tilesPerLine(long section) const {
    if (section < 0 || section >= static_cast<long>(columns_.size())) return 1;
    return columns_[static_cast<std::size_t>(section)].perLine;
}

void BasketGridLayout::placeInColumn(ui::CollectionViewLayoutAttributes& attributes) const {
    if (attributes.category != ui::ElementCategory::cell) return;
    const long section = attributes.indexPath.section;
    if (section < 0 || section >= static_cast<long>(columns_.size())) return;
    const auto& columns = columns_[static_cast<std::size_t>(section)];
    const long column = attributes.indexPath.item % columns.perLine;
    ui::Float x = columns.leading + static_cast<ui::Float>(column) * columns.stride;
    if (mirrored_) x = width_ - x - attributes.frame.size.width;
    attributes.frame.origin.x = x;
}

std::vector<ui::CollectionViewLayoutAttributes> BasketGridLayout::layoutAttributesForElements(const ui::Rect& rect) const {
    // Tiles move only along their line, so the lines that meet the rectangle stay the same.
    auto all = ui::CollectionViewFlowLayout::layoutAttributesForElements({0, rect.origin.y, width_, rect.size.height});
    std::vector<ui::CollectionViewLayoutAttributes> shown;
    shown.reserve(all.size());
    for (auto& attributes : all) {
        placeInColumn(attributes);
        if (attributes.frame.intersects(rect)) shown.push_back(std::move(attributes));
    }
    return shown;
}

std::optional<ui::CollectionViewLayoutAttributes> BasketGridLayout::layoutAttributesForItem(
    const ui::IndexPath& indexPath) const {
    auto attributes = ui::CollectionViewFlowLayout::layoutAttributesForItem(indexPath);
    if (attributes) placeInColumn(*attributes);
    return attributes;
}

}  // namespace kartova
