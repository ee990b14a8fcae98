#include "kartova/checkout/popups/CheckMarkViewWithBackground.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/ShapeUtility.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <cmath>

namespace kartova {

CheckMarkViewWithBackground::CheckMarkViewWithBackground() : CheckMarkViewWithBackground(ui::Rect{}) {}

CheckMarkViewWithBackground::CheckMarkViewWithBackground(const ui::Rect& frame) : ui::View(frame) { setupUI(); }

const std::shared_ptr<CheckMarkView>& CheckMarkViewWithBackground::checkVarkView() {
    if (!checkVarkView_) {
        checkVarkView_ = ui::View::make<CheckMarkView>();
        checkVarkView_->lineWidth = 2;
        // Unchecked, the circle and the card's backdrop show through.
        checkVarkView_->setBackgroundColor(ui::Color::clear());
    }
    return checkVarkView_;
}

const std::shared_ptr<ui::ShapeLayer>& CheckMarkViewWithBackground::circleLayer() {
    if (!circleLayer_) {
        // A missing theme colour gives the resource manager's fallback, as every themed colour.
        const auto colour = ResourceManager::shared().UIColorBy(PurchaseTheme::MethodPicker::inactiveCheckMarkColor);
        circleLayer_ = ShapeUtility::createCircleLayer(bounds(), borderLineWidth, colour, false);
        layer().addSublayer(circleLayer_);
    }
    return circleLayer_;
}

void CheckMarkViewWithBackground::setupUI() {
    ViewExtensions::roundCorners(*this);
    resizeCircleLayer();
    ViewExtensions::addAsSubviewAndAlignByConstrains(checkVarkView(), *this, edgeAll, {});
}

void CheckMarkViewWithBackground::resizeCircleLayer() {
    auto& circle = *circleLayer();
    if (!circle.path()) return;
    const auto size = bounds().size;
    const auto box = circle.path()->bounds();
    circle.setFrame(bounds());
    const double sx = box.size.width > 0 ? size.width / box.size.width : 0;
    const double sy = box.size.height > 0 ? size.height / box.size.height : 0;
    if (sx <= 0 || sy <= 0 || std::abs(sx - sy) > 1e-9) {
        // A circle made while the view had no size has nothing to scale, and an arc stretched
        // unevenly is no longer an arc: the outline is drawn anew as the ellipse of the bounds.
        circle.setPath(ui::Path::ovalIn({0, 0, size.width, size.height}));
        return;
    }
    // The circle's box is moved onto the bounds' origin and scaled over them.
    const auto moved = circle.path()->applying(ui::AffineTransform::translation(-box.origin.x, -box.origin.y));
    circle.setPath(moved.applying(ui::AffineTransform::scale(sx, sy)));
}

void CheckMarkViewWithBackground::layoutSubviews() {
    ui::View::layoutSubviews();
    ViewExtensions::roundCorners(*this);
    resizeCircleLayer();
}

void CheckMarkViewWithBackground::layoutSublayersOfLayer(ui::Layer& layer) {
    ViewExtensions::roundCorners(*this);
    resizeCircleLayer();
    ui::View::layoutSublayersOfLayer(layer);
    checkVarkView()->layoutSubviews();
}

}  // namespace kartova
