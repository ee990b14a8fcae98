#include "kartova/shelf/strip/ShelfIndicatorView.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/ShelfIndicatorViewCustomizationLayerProtocol.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> ShelfIndicatorView::activeLayer() {
    // The indicator layer is held by the default shelf layer, which retailer layers extend.
    const auto shelfLayer = std::dynamic_pointer_cast<DefaultShelfCustomizationLayer>(ShelfCustomizationLayer::current());
    if (shelfLayer && shelfLayer->indicatorViewCustomizationLayer) return shelfLayer->indicatorViewCustomizationLayer;
    return std::make_shared<DefaultShelfIndicatorViewCustomizationLayer>();
}

ShelfIndicatorView::ShelfIndicatorView(const ui::Rect& frame) : ui::View(frame) { build(activeLayer()); }

ShelfIndicatorView::ShelfIndicatorView(const ui::Rect& frame,
                                       std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol> layer)
    : ui::View(frame) {
    build(layer);
}

ShelfIndicatorView::~ShelfIndicatorView() {
    if (hideDelay_) hideDelay_(true);
}

void ShelfIndicatorView::build(const std::shared_ptr<ShelfIndicatorViewCustomizationLayerProtocol>& layer) {
    layer_ = layer;
    if (layer_) {
        visibleTime_ = layer_->visibleDuration();
        appearanceAnimationTime_ = layer_->appearanceAnimationDuration();
        disappearanceAnimationTime_ = layer_->disappearanceAnimationDuration();
    }
    setupIndicatorView();
    setTransform(Utilities::isRTL() ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform{});
}

void ShelfIndicatorView::setupIndicatorView() {
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::ShelfView::shelfIndicatorBackgroundColor));
    indicatorView = layer_ ? layer_->createIndicatorView() : ui::View::make<ui::View>();
    if (!indicatorView) indicatorView = ui::View::make<ui::View>();
    ThemeBindings::setT_backgroundColor(*indicatorView, std::string(keys::theme::ShelfView::shelfIndicatorColor));
    ViewExtensions::addAsSubviewAndAlignByConstrains(indicatorView, *this, edgeTop | edgeBottom, ui::EdgeInsets{});
    leadingConstraint = indicatorView->leadingAnchor().constraintEqualTo(leadingAnchor(), 0);
    leadingConstraint->setActive(true);
    widthConstraint = indicatorView->widthAnchor().constraintEqualToConstant(minIndicatorWidth);
    widthConstraint->setActive(true);
}

void ShelfIndicatorView::update(ui::Float progress, ui::Float contentSizeRatio, bool /*isDragging*/) {
    if (!std::isfinite(contentSizeRatio)) return;
    if (contentSizeRatio == 1) {
        setAlpha(0);
        return;
    }
    animateVisibility();
    const ui::Float width = frame().size.width;
    const bool small = minIndicatorWidth > width * contentSizeRatio;
    const ui::Float barWidth = small ? std::min(minIndicatorWidth, width) : width * contentSizeRatio;
    widthConstraint->setConstant(barWidth);
    indicatorView->setTransform(ui::AffineTransform{});
    leadingConstraint->setConstant(small ? (width - barWidth) * progress / (1 - contentSizeRatio) : width * progress);
    // Off screen (a shelf about to appear) the next layout pass places the bar: laying out now
    // would lay out the whole screen, which has yet to take its data.
    if (window()) layoutIfNeeded();
}

void ShelfIndicatorView::animateVisibility() {
    if (hideDelay_) hideDelay_(true);
    std::weak_ptr<ui::View> weak = weak_from_this();
    const double fadeOut = disappearanceAnimationTime_;
    hideDelay_ = Utilities::delay(visibleTime_, [weak, fadeOut] {
        ui::View::animate(fadeOut, 0, ui::animationBeginFromCurrentState, [weak] {
            if (auto view = weak.lock()) view->setAlpha(0);
        });
    });
    if (alpha() != 1) {
        ui::View::animate(appearanceAnimationTime_, 0, ui::animationBeginFromCurrentState, [weak] {
            if (auto view = weak.lock()) view->setAlpha(1);
        });
    }
}

}  // namespace kartova
