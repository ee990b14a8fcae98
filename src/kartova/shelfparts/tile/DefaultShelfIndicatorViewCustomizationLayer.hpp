#pragma once

#include "kartova/shelfparts/tile/ShelfIndicatorViewCustomizationLayerProtocol.hpp"

namespace kartova {

/// The indicator's default look: a 1 pt bar in the theme's indicator colour, 0.444 of the
/// screen wide and centred, 5 pt under the navigation bar, visible 1 s after each update.
class DefaultShelfIndicatorViewCustomizationLayer : public ShelfIndicatorViewCustomizationLayerProtocol {
public:
    double visibleDuration() const override { return 1.0; }
    double appearanceAnimationDuration() const override { return 0.2; }
    double disappearanceAnimationDuration() const override { return 0.5; }
    double indicatorViewHeight() const override { return 1.0; }
    double minIndicatorWidth() const override { return 8.0; }
    double maxExtendedWidth() const override { return 50.0; }
    std::shared_ptr<ui::View> createIndicatorView() const override;
    /// The indicator never asks for it; nothing to animate.
    void draggingAnimation(ui::View& view, ShelfIndicatorEdge over) const override;
    /// Top 5, left and right 0.278 × the main screen's width, bottom 0.
    ui::EdgeInsets shelfIndicatorEdgeInsets() const override;
};

}  // namespace kartova
