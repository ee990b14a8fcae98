#pragma once

#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

class ShelfIndicatorViewCustomizationLayerProtocol;

/// The thin position bar of the shelf: a track with a bar inside whose width shows how much of
/// the strip's content is visible and whose position shows where. It appears on every update
/// and fades out when no update came for `visibleTime`. Mirrored in right-to-left layouts, so
/// the bar then runs from the right edge. Main thread only.
class ShelfIndicatorView : public ui::View, public ShelfIndicatorDelegate {
public:
    static constexpr ui::Float kDefaultMinIndicatorWidth = 8;
    static constexpr double kDefaultVisibleTime = 1.0;
    static constexpr double kDefaultAppearanceAnimationTime = 0.2;
    static constexpr double kDefaultDisappearanceAnimationTime = 0.5;

    /// The indicator layer of the active shelf layer; the default one when that has none.
    static std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> activeLayer();

    /// Takes its durations and bar from the active shelf layer's indicator layer.
    explicit ShelfIndicatorView(const ui::Rect& frame = {});
    /// Takes them from `layer` (the defaults when it is none).
    ShelfIndicatorView(const ui::Rect& frame, std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> layer);
    ~ShelfIndicatorView() override;

    const char* typeName() const override { return "ShelfIndicatorView"; }

    ui::Float minIndicatorWidth = kDefaultMinIndicatorWidth;
    std::shared_ptr<ui::View> indicatorView;
    std::shared_ptr<ui::LayoutConstraint> leadingConstraint;
    std::shared_ptr<ui::LayoutConstraint> widthConstraint;

    double visibleTime() const { return visibleTime_; }
    double appearanceAnimationTime() const { return appearanceAnimationTime_; }
    double disappearanceAnimationTime() const { return disappearanceAnimationTime_; }

    virtual void setupIndicatorView();
    virtual void animateVisibility();
    /// `isDragging` is accepted and not used.
    void update(ui::Float progress, ui::Float contentSizeRatio, bool isDragging) override;

private:
    void build(const std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol>& layer);

    double visibleTime_ = kDefaultVisibleTime;
    double appearanceAnimationTime_ = kDefaultAppearanceAnimationTime;
    double disappearanceAnimationTime_ = kDefaultDisappearanceAnimationTime;
    std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> layer_;
    Utilities::CancelCallback hideDelay_;
};

}  // namespace kartova
