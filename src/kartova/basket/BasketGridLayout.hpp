#pragma once

#include "ui/views/FlowLayout.hpp"

#include <optional>
#include <vector>

namespace kartova {

/// The cart page's grid of equal square tiles: a vertical flow in which every tile keeps its
/// column, so a line that is not full starts at the leading edge with the spacing of a full
/// line instead of spreading its few tiles over the whole width.
class BasketGridLayout : public ui::CollectionViewFlowLayout {
public:
    void prepare() override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(
        const ui::IndexPath& indexPath) const override;

    /// Tiles a full line of the section holds (1 before the first preparation).
    long tilesPerLine(long section) const;

private:
    struct Columns {
        ui::Float leading = 0;  // the first column's edge, from the leading side
        ui::Float stride = 0;   // from one column to the next
        long perLine = 1;
    };
    void placeInColumn(ui::CollectionViewLayoutAttributes& attributes) const;

    std::vector<Columns> columns_;
    ui::Float width_ = 0;
    bool mirrored_ = false;
};

}  // namespace kartova
