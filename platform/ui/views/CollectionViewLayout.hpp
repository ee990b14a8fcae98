#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/IndexPath.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class CollectionView;
class CollectionViewCore;

/// The toolkit's supplementary-view kinds of a flow layout.
inline constexpr const char* kElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kElementKindSectionFooter = "UICollectionElementKindSectionFooter";

/// True when the rectangles share some area (touching edges do not count).
inline bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

enum class ElementCategory { cell, supplementaryView };

/// Where and how one element of a collection view is shown.
struct CollectionViewLayoutAttributes {
    ElementCategory category = ElementCategory::cell;
    std::string elementKind;  // supplementary views only
    IndexPath indexPath;
    Rect frame;
    double alpha = 1;
    Transform3D transform3D;
    long zIndex = 0;
    bool hidden = false;

    static CollectionViewLayoutAttributes forCell(const IndexPath& indexPath, const Rect& frame = {});
    static CollectionViewLayoutAttributes forSupplementaryView(std::string kind, const IndexPath& indexPath,
                                                               const Rect& frame = {});

    Point center() const { return frame.center(); }
    void setCenter(const Point& c) { frame.origin = {c.x - frame.size.width / 2, c.y - frame.size.height / 2}; }
    Size size() const { return frame.size; }
    void setSize(const Size& s);

    friend bool operator==(const CollectionViewLayoutAttributes&, const CollectionViewLayoutAttributes&) = default;
};

/// One change of a batch update, as the layout is told of it before the update runs. Index paths
/// before the update are in `before` (deletes, reloads, moves), after it in `after` (inserts,
/// reloads, moves); a whole section has item -1 (the toolkit's NSNotFound).
struct CollectionViewUpdateItem {
    enum class Action { insert, remove, reload, move, none };
    Action action = Action::none;
    std::optional<IndexPath> before;
    std::optional<IndexPath> after;
    bool isSection() const {
        return (before && before->item < 0) || (after && after->item < 0);
    }
};

/// Places the cells and supplementary views of a collection view. Subclasses compute their
/// geometry in prepare(), which runs before the first query after an invalidation.
class CollectionViewLayout {
public:
    CollectionViewLayout() = default;
    virtual ~CollectionViewLayout() = default;
    CollectionViewLayout(const CollectionViewLayout&) = delete;
    CollectionViewLayout& operator=(const CollectionViewLayout&) = delete;

    /// The collection view the layout is attached to (none before it is set on one).
    CollectionView* collectionView() const { return collectionView_; }
    /// The scrolling view the layout places elements for (a collection or a table view).
    CollectionViewCore* hostView() const { return host_; }

    virtual void prepare() {}
    virtual Size collectionViewContentSize() const { return {}; }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElements(const Rect& rect) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const std::string& kind, const IndexPath& indexPath) const;

    /// The flip switch. When it is on and the collection view lays out right to left, the
    /// collection view mirrors this layout's geometry horizontally about its content width (or
    /// its width, when wider): every attribute, the target offsets asked of the layout and the
    /// rectangles and offsets handed to it. The layout itself keeps thinking left to right, so a
    /// horizontal flow puts item 0 at the right and the content starts scrolled to the right end.
    /// Subclasses may override it instead of setting it (read when the layout is prepared).
    virtual bool flipsHorizontallyInOppositeLayoutDirection() const { return flipsHorizontally_; }
    void setFlipsHorizontallyInOppositeLayoutDirection(bool flips) {
        flipsHorizontally_ = flips;
        invalidateLayout();
    }

    /// Asked for every bounds change of the collection view (scrolling included).
    virtual bool shouldInvalidateLayout(const Rect& newBounds) const;
    /// Marks the geometry stale; the collection view prepares the layout again and lays out its
    /// cells on its next layout pass.
    virtual void invalidateLayout();
    bool isInvalidated() const { return invalidated_; }
    /// Runs prepare() when the geometry is stale (the collection view calls it before queries).
    void prepareIfNeeded();

    /// Where scrolling that would stop at `proposed` after a release at `velocity` (points per
    /// millisecond) stops instead; the proposed offset unless a subclass snaps.
    virtual Point targetContentOffset(const Point& proposed, const Point& velocity) const;
    /// Where the content offset goes after an update or a layout change.
    virtual Point targetContentOffsetAfterUpdate(const Point& proposed) const { return proposed; }

    /// Batch updates: told the changes first, asked for the start attributes of appearing and the
    /// end attributes of disappearing elements, told when the update is done. The defaults fade
    /// appearing items in at their final place and disappearing ones out at their
    /// place before the update.
    virtual void prepareForCollectionViewUpdates(const std::vector<CollectionViewUpdateItem>& /*items*/) {}
    virtual void finalizeCollectionViewUpdates() {}
    virtual std::optional<CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(
        const IndexPath& indexPath) const;
    virtual std::optional<CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const IndexPath& indexPath) const;

protected:
    /// Called after the layout was attached to a collection view or detached from it.
    virtual void collectionViewDidChange() {}

private:
    friend class CollectionViewCore;
    void attach(CollectionViewCore* view);

    CollectionViewCore* host_ = nullptr;
    CollectionView* collectionView_ = nullptr;
    bool invalidated_ = true;
    bool flipsHorizontally_ = false;
};

}  // namespace kartova::ui
