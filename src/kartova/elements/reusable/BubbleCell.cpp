#include "kartova/elements/reusable/BubbleCell.hpp"

namespace kartova {

void BubbleCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    setFrame(attribute.frame);
    setAlpha(attribute.alpha);
    index = attribute.index;
    if (!containerView) return;
    containerView->layer().setCornerRadius(frame().size.width / 2);
    const ui::Size unscaled = attribute.originalFrame.size;
    const ui::Float s = unscaled.width != 0 ? attribute.frame.size.width / unscaled.width : 1.0;
    const ui::Point middle{frame().size.width / 2, frame().size.height / 2};
    if (s >= 1) {
        // Laid out at the displayed size: never scaled up.
        containerView->setTransform(ui::AffineTransform::identity());
        containerView->setBounds({{0, 0}, attribute.frame.size});
        containerView->setCenter(middle);
        return;
    }
    if (containerViewFrame.size == unscaled) {
        containerView->setTransform(ui::AffineTransform::scale(s, s));
        containerView->setCenter(middle);
        return;
    }
    // Each property once: one animation per property inside an animation block.
    containerView->setBounds({{0, 0}, unscaled});
    containerView->setTransform(ui::AffineTransform::scale(s, s));
    containerView->setCenter(middle);
    containerViewFrame.size = unscaled;
}

}  // namespace kartova
