#include "kartova/elements/widgets/FadingTableView.hpp"

#include "ui/animation/Transaction.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova {

FadingTableView::FadingTableView(const ui::Rect& frame) : ui::TableView(frame), maskedSize_(frame.size) {}

void FadingTableView::awakeFromNib() {
    ui::TableView::awakeFromNib();
    initMask();
}

void FadingTableView::initMask() {
    auto mask = ui::GradientLayer::create();
    // The stops are single-precision numbers.
    mask->setLocations({0.0, double(percent), double(1.0f - percent), 1.0});
    mask->setBounds({0, 0, frame().width(), frame().height()});
    mask->setAnchorPoint({0, 0});
    layer().setMask(mask);
    maskedSize_ = bounds().size;
    updateMask();
}

void FadingTableView::updateMask() {
    const double y = contentOffset().y;
    std::vector<ui::Color> colors;
    if (y <= -contentInset().top) {
        colors = {innerColor, innerColor, innerColor, outerColor};
    } else if (contentSize().height <= y + frame().height()) {
        colors = {outerColor, innerColor, innerColor, innerColor};
    } else {
        colors = {outerColor, innerColor, innerColor, outerColor};
    }
    auto* mask = dynamic_cast<ui::GradientLayer*>(layer().mask().get());
    if (!mask) return;
    mask->setColors(std::move(colors));
    // Moved without an implicit animation, so the mask never lags behind the content.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    mask->setPosition({0, y});
    ui::Transaction::commit();
}

void FadingTableView::layoutSubviews() {
    ui::TableView::layoutSubviews();
    // Scrolling moves only the bounds' origin; a new size needs a new mask.
    if (bounds().size != maskedSize_) {
        initMask();
    } else {
        updateMask();
    }
}

}  // namespace kartova
