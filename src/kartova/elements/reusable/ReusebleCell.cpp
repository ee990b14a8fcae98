#include "kartova/elements/reusable/ReusebleCell.hpp"

#include "kartova/common/Constants.hpp"

namespace kartova {

ReusebleCell::ReusebleCell() : ReusebleCell(ui::Rect{}) {}

ReusebleCell::ReusebleCell(const ui::Rect& frame) : ui::View(frame), identificator(Constants::kEmptyCell) {
    initContainerView();
}

ReusebleCell::ReusebleCell(FromNib) : identificator(Constants::kEmptyCell) {}

void ReusebleCell::initContainerView() {
    if (containerView) return;
    auto container = std::make_shared<ui::View>(frame());
    container->setFrame({{0, 0}, frame().size});
    containerView = container;
    containerViewFrame = container->frame();
    ui::View::addSubview(container);
}

void ReusebleCell::awakeFromNib() {
    ui::View::awakeFromNib();
    initContainerView();
}

void ReusebleCell::addSubview(const std::shared_ptr<ui::View>& view) {
    if (containerView && view != containerView) {
        containerView->addSubview(view);
        return;
    }
    ui::View::addSubview(view);
}

void ReusebleCell::scaleContainer(ui::Float s, const ui::Size& unscaled, bool resetCornerRadius) {
    const ui::Point middle{frame().size.width / 2, frame().size.height / 2};
    if (resetCornerRadius && containerViewFrame.size == unscaled) {
        containerView->setTransform(ui::AffineTransform::scale(s, s));
        containerView->setCenter(middle);
        cornerRadius = containerViewFrame.size.height / 15;
        return;
    }
    // Bounds are the container's own, unscaled units; each property is set once, so an
    // animation block that applies an attribute runs one animation per property.
    if (containerView->bounds().size != unscaled) containerView->setBounds({containerView->bounds().origin, unscaled});
    containerView->setTransform(ui::AffineTransform::scale(s, s));
    containerView->setCenter(middle);
    containerViewFrame.size = unscaled;
}

void ReusebleCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    setFrame(attribute.frame);
    setAlpha(attribute.alpha);
    index = attribute.index;
    if (!containerView) return;
    const ui::Size unscaled = attribute.originalFrame.size;
    if (attribute.scale == ReusebleCellAttribute::kUnsetScale) {
        // An unknown unscaled width would give no finite scale: the content keeps its size.
        const ui::Float s = unscaled.width != 0 ? attribute.frame.size.width / unscaled.width : 1.0;
        scaleContainer(s, unscaled.width != 0 ? unscaled : containerViewFrame.size, true);
    } else {
        scaleContainer(attribute.scale, unscaled, false);
    }
}

}  // namespace kartova
