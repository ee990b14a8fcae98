#pragma once

#include "kartova/elements/reusable/ReusebleScrollLayout.hpp"

namespace kartova {

/// The layout of the card carousels: items shrink linearly with the distance of their centre
/// from the visible centre (maxScale at the centre, minScale from half the width on), one item
/// can be pinned as the enlarged "mega" card in the middle, and the needed window is the centre
/// card and its two neighbours. Paging is the base rule.
class ScaledScrollLayout : public ReusebleScrollLayout {
public:
    void prepare() override;
    void manageLayouts() override;
    std::vector<ReusebleCellAttributePtr>* layoutAttributesForElements(const ui::Rect& rect, bool calculateAll) override;
    ReusebleCellAttributePtr layoutAttributesForItem(int at, bool needUpdatePosition) override;
    ui::Size calculateScalledContentSize() override;
    int indexOfScalledOffset(const ui::Point& proposedContentOffset) override;
    ui::Point offsetForScalledIndex(int index) override;
    ReusebleVisibleIndexes getVisibleIndexes(std::optional<ui::Point> targetOffset) override;
    void prepareAttributes() override;

    /// The scale of an item whose centre is `distance` points from the visible centre.
    ui::Float scaleAttributes(ui::Float distanceFromMainPosition, bool megaScale) const;

private:
    void modify(ReusebleCellAttribute& attribute);
    void updateMegaPositions();
    void initialPosition(int at);
    void updatePosition(int at);
    void chainX(int at);
    ui::Float pitch() const;
};

}  // namespace kartova
