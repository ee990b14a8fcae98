#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// Where a dragged indicator stretches towards.
enum class ShelfIndicatorEdge { top, left, bottom, right };

/// Timing, size and bar view of the shelf's position indicator.
class ShelfIndicatorViewCustomizationLayerProtocol {
public:
    virtual ~ShelfIndicatorViewCustomizationLayerProtocol() = default;

    /// Seconds the indicator stays after a scroll update.
    virtual double visibleDuration() const = 0;
    virtual double appearanceAnimationDuration() const = 0;
    virtual double disappearanceAnimationDuration() const = 0;
    /// Height of the indicator on the shelf screen.
    virtual double indicatorViewHeight() const = 0;
    virtual double minIndicatorWidth() const = 0;
    virtual double maxExtendedWidth() const = 0;
    /// The indicator's moving bar.
    virtual std::shared_ptr<ui::View> createIndicatorView() const = 0;
    virtual void draggingAnimation(ui::View& view, ShelfIndicatorEdge over) const = 0;
    /// Placement on the shelf screen: top below the navigation bar, left and right from the
    /// screen's edges.
    virtual ui::EdgeInsets shelfIndicatorEdgeInsets() const = 0;
};

}  // namespace kartova
