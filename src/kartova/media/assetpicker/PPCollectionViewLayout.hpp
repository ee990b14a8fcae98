#pragma once

#include "ui/views/CollectionViewLayout.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

/// What the strip's layout asks of its owner: the item count and each item's size.
class PPCollectionViewLayoutItemsInfoProvider {
public:
    virtual ~PPCollectionViewLayoutItemsInfoProvider() = default;
    virtual long layoutNumberOfItems(long section) = 0;
    virtual ui::Size layoutSizeForItem(const ui::IndexPath& indexPath) = 0;
};

/// One row of items of the strip's height, side by side with a gap between them; the content
/// is never taller than nothing, so the strip only scrolls sideways.
class PPCollectionViewLayout final : public ui::CollectionViewLayout {
public:
    double spacing = 6;
    std::weak_ptr<PPCollectionViewLayoutItemsInfoProvider> itemsInfoProvider;

    void prepare() override;
    ui::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(const ui::IndexPath& indexPath) const override;
    /// The strip replaces the whole layout when it grows; bounds changes never invalidate it.
    bool shouldInvalidateLayout(const ui::Rect&) const override { return false; }
    /// A right-to-left strip shows the row mirrored: the camera and the newest media at the right.
    bool flipsHorizontallyInOppositeLayoutDirection() const override { return true; }

private:
    std::vector<ui::CollectionViewLayoutAttributes> attributes_;
    ui::Size contentSize_;
};

}  // namespace kartova
