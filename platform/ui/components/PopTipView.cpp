#include "ui/components/PopTipView.hpp"

#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>

namespace kartova::ui {

PopTipView::PopTipView() {
    setBackgroundColor(Color::clear());
    bubble_ = View::make<View>();
    bubble_->setAccessibilityIdentifier("PopTipView_bubble");
    addSubview(bubble_);
    arrowLayer_ = std::make_shared<ShapeLayer>();
    layer().addSublayer(arrowLayer_);
    tap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) {
        if (recognizer.state() == GestureRecognizer::State::ended) outsideTap(static_cast<TapGestureRecognizer&>(recognizer));
    });
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);
    pan_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& recognizer) {
        if (recognizer.state() != GestureRecognizer::State::began) return;
        if (!visible_ || !shouldDismissOnSwipeOutside) return;
        if (!bubbleFrame_.contains(recognizer.locationIn(this))) hide(false);
    });
    pan_->setCancelsTouchesInView(false);
    addGestureRecognizer(pan_);
}

PopTipView::~PopTipView() = default;

void PopTipView::outsideTap(TapGestureRecognizer& recognizer) {
    if (!visible_) return;
    const bool inside = bubbleFrame_.contains(recognizer.locationIn(this));
    if (inside ? shouldDismissOnTap : shouldDismissOnTapOutside) hide(false);
}

void PopTipView::show(std::shared_ptr<View> customView, Direction direction, View& container, const Rect& from,
                      std::optional<double> /*duration*/) {
    direction_ = direction;
    from_ = from;
    removeFromSuperview();
    container.addSubview(shared_from_this());
    setFrame(container.bounds());
    visible_ = true;
    update(std::move(customView));
}

void PopTipView::update(std::shared_ptr<View> customView) {
    if (customView_ && customView_ != customView && customView_->superview() == bubble_.get()) {
        customView_->removeFromSuperview();
    }
    customView_ = std::move(customView);
    if (customView_ && customView_->superview() != bubble_.get()) bubble_->addSubview(customView_);
    arrange();
}

void PopTipView::hide(bool /*forced*/) {
    visible_ = false;
    removeFromSuperview();
}

void PopTipView::layoutSubviews() {
    View::layoutSubviews();
    arrange();
}

void PopTipView::arrange() {
    if (!customView_) return;
    const Size content = customView_->frame().size;
    const Size size{content.width + edgeInsets.left + edgeInsets.right + 2 * padding,
                    content.height + edgeInsets.top + edgeInsets.bottom + 2 * padding};
    const Rect area = bounds();
    Float x = from_.midX() - size.width / 2;
    x = std::clamp(x, area.minX() + edgeMargin, std::max(area.minX() + edgeMargin, area.maxX() - edgeMargin - size.width));
    Float y = 0;
    Path arrow;
    const Float tipX = std::clamp(from_.midX(), x + cornerRadius + arrowSize.width / 2,
                                  std::max(x + cornerRadius + arrowSize.width / 2, x + size.width - cornerRadius - arrowSize.width / 2));
    // Up: the bubble above the target, the arrow pointing down at it; otherwise below.
    if (direction_ == Direction::up) {
        const Float tipY = from_.minY() - offset;
        y = tipY - arrowSize.height - size.height - bubbleOffset;
        arrow.moveTo({tipX - arrowSize.width / 2, tipY - arrowSize.height}).lineTo({tipX, tipY})
            .lineTo({tipX + arrowSize.width / 2, tipY - arrowSize.height}).close();
    } else {
        const Float tipY = from_.maxY() + offset;
        y = tipY + arrowSize.height + bubbleOffset;
        arrow.moveTo({tipX - arrowSize.width / 2, tipY + arrowSize.height}).lineTo({tipX, tipY})
            .lineTo({tipX + arrowSize.width / 2, tipY + arrowSize.height}).close();
    }
    bubbleFrame_ = {x, y, size.width, size.height};
    bubble_->setFrame(bubbleFrame_);
    bubble_->setBackgroundColor(bubbleColor);
    bubble_->layer().setCornerRadius(cornerRadius);
    customView_->setFrame({edgeInsets.left + padding, edgeInsets.top + padding, content.width, content.height});
    arrowLayer_->setPath(arrow);
    arrowLayer_->setFillColor(bubbleColor);
}

}  // namespace kartova::ui
