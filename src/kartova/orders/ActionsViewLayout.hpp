#pragma once

#include "ui/views/CollectionViewLayout.hpp"

namespace kartova {

class ActionsViewItemSizeAndSpacingLayoutDelegate;

/// One horizontal row of equal buttons planned for a number of slots: fewer actions are squeezed
/// to the middle by side insets, more scroll and snap to whole buttons. Nothing is cached: every
/// quantity is computed again, the delegate asked again, each time it is needed.
class ActionsViewLayout : public ui::CollectionViewLayout {
public:
    enum class VerticalAlignment { center, top, bottom };
    enum class HorizontalAlignment { center, left, right };

    ui::Float squeezingRate = 1.0;
    bool snapAfterScrollToTargetOffset = true;
    VerticalAlignment verticalAlignment = VerticalAlignment::center;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::center;

    ui::EdgeInsets prefferedInsets() const;
    ui::Size equalItemSize() const;
    /// The button width and height, the number of whole buttons that fit, and the gap.
    ui::Float limitedActionWidth() const;
    ui::Float limitedActionHeight() const;
    long visibleActions() const;
    ui::Float spacing() const;
    ActionsViewItemSizeAndSpacingLayoutDelegate* actionDelegate() const;

    ui::Size collectionViewContentSize() const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(const ui::IndexPath& indexPath) const override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    bool shouldInvalidateLayout(const ui::Rect& newBounds) const override;
    ui::Point targetContentOffset(const ui::Point& proposed, const ui::Point& velocity) const override;

private:
    long itemCount() const;
    long minimumNumberOfVisibleActions() const;
    long capacity() const;
    long maximumNumberOfVisibleActions() const;
    ui::Rect frame() const;
    ui::Rect insetRect() const;
};

}  // namespace kartova
