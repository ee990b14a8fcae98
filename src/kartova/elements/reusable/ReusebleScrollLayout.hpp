#pragma once

#include "kartova/elements/reusable/ReusebleCellAttribute.hpp"
#include "kartova/elements/reusable/ReusebleConfigurator.hpp"

#include <optional>
#include <vector>

namespace kartova {

class ReusebleScrollView;

/// The index window of a content offset.
struct ReusebleVisibleIndexes {
    int firstVisibleImageIndex = 0;
    int firstNeededImageIndex = 0;
    int lastVisibleImageIndex = 0;
    int lastNeededImageIndex = 0;
    friend bool operator==(const ReusebleVisibleIndexes&, const ReusebleVisibleIndexes&) = default;
};

/// Layout of a reusable scroll view: one attribute per item in a horizontal row, the index
/// window for an offset, the content size and the paging rule. The concrete layouts (scaled
/// cards, bubbles) override what they place differently. Main thread only.
class ReusebleScrollLayout {
public:
    ReusebleScrollLayout() = default;
    virtual ~ReusebleScrollLayout() = default;
    ReusebleScrollLayout(const ReusebleScrollLayout&) = delete;
    ReusebleScrollLayout& operator=(const ReusebleScrollLayout&) = delete;

    /// One attribute per item; after prepareAttributes() position i holds index i.
    std::vector<ReusebleCellAttributePtr> listOfAttributes;
    /// The view served; set by the view when the layout is attached. The view owns the layout,
    /// so this is a plain back pointer.
    ReusebleScrollView* reusebleScrollView = nullptr;
    ReusebleConfigurator configurator;
    int itemsCount = 0;
    /// The item the layout currently settles on.
    int targetIndex = 0;
    /// The target chosen by the last paging decision.
    int previusIndex = 0;
    /// Item being inserted / removed by the view's animations, -1 when none.
    int insertIndex = -1;
    int removeIndex = -1;
    /// Item shown at mega size.
    std::optional<int> megaIndex;

    bool isMega() const { return megaIndex.has_value(); }
    ui::Size itemSize() const { return configurator.itemSize; }
    void setItemSize(const ui::Size& size) { configurator.itemSize = size; }

    /// manageLayouts() then prepareAttributes().
    virtual void prepare();
    /// Brings the attribute list and itemsCount to the data source's count: growing appends,
    /// shrinking rebuilds every attribute.
    virtual void manageLayouts();
    /// The scroll view's content size.
    virtual ui::Size calculateScalledContentSize();
    /// Places the needed window (or every item) and returns the whole list; the base ignores
    /// the rectangle.
    virtual std::vector<ReusebleCellAttributePtr>* layoutAttributesForElements(const ui::Rect& rect,
                                                                             bool calculateAll);
    /// Run for an attribute created on demand; nothing here.
    virtual void updateAttribute(int atIndex);
    /// The attribute of the index, created on demand.
    virtual ReusebleCellAttributePtr layoutAttributesForItem(int at, bool needUpdatePosition);
    /// Appends an attribute for the index when it has none and counts it (the view's own
    /// insertion takes the count from the data source instead).
    virtual void insertCell(int atIndex);
    /// The index window for the offset (the view's own offset when absent).
    virtual ReusebleVisibleIndexes getVisibleIndexes(std::optional<ui::Point> targetOffset);
    /// The window of every item: 0 ... itemsCount - 1 (the offset is not used).
    virtual ReusebleVisibleIndexes fetchAllIndexes(std::optional<ui::Point> targetOffset);
    /// The item at a content offset; -1 without items.
    virtual int indexOfScalledOffset(const ui::Point& proposedContentOffset);
    /// Where a released drag settles: one item on per fling of at least 0.1 points/ms from the
    /// current target, the current offset and the platform's proposal notwithstanding.
    virtual ui::Point targetContentOffset(const ui::Point& forProposedContentOffset, const ui::Point& withScrollingVelocity,
                                          const ui::Point& targetContentOffset);
    /// The content offset that belongs to an item.
    virtual ui::Point offsetForScalledIndex(int index);
    int getItemsCount() const { return itemsCount; }
    /// Numbers, sizes and places every attribute.
    virtual void prepareAttributes();

protected:
    /// The data source's count (0 without view or data source).
    int dataSourceCount() const;
    /// Fast path of the lookup: attribute i usually stands at position i.
    ReusebleCellAttributePtr findAttribute(int index) const;

private:
    void updateScalledTargetIndex(const ui::Point& offset, const ui::Point& velocity, const ui::Point& target);
    void initialPosition(int at);
};

}  // namespace kartova
