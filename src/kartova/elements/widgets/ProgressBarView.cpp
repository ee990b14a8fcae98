#include "kartova/elements/widgets/ProgressBarView.hpp"

#include "dispatch/Timer.hpp"

namespace kartova {

ProgressBarView::~ProgressBarView() { stopAnimation(); }

ui::View& ProgressBarView::lineView() {
    if (!lineView_) {
        const auto& b = bounds();
        lineView_ = ui::View::make<ui::View>(ui::Rect{0, 0, b.size.width / 2, b.size.height});
        lineView_->setBackgroundColor(lineColor_.value_or(ui::Color::rgb255(0, 0, 255)));
        addSubview(lineView_);
    }
    return *lineView_;
}

void ProgressBarView::setLineColor(std::optional<ui::Color> color) {
    lineColor_ = std::move(color);
    lineView().setBackgroundColor(lineColor_);
}

void ProgressBarView::moveLineView() {
    auto& line = lineView();
    auto frame = line.frame();
    frame.origin.x += 2;
    if (frame.origin.x > bounds().size.width) frame.origin.x = 1 - frame.size.width;
    line.setFrame(frame);
}

void ProgressBarView::startAnimation() {
    stopAnimation();
    // The timer holds the bar weakly: a bar that goes away stops its own timer.
    const std::weak_ptr<ui::View> weak = weak_from_this();
    animationTimer_ = dispatch::Timer::scheduled(speed, true, [weak](dispatch::Timer& timer) {
        if (const auto self = std::static_pointer_cast<ProgressBarView>(weak.lock())) {
            self->moveLineView();
        } else {
            timer.invalidate();
        }
    });
}

void ProgressBarView::stopAnimation() {
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_.reset();
}

bool ProgressBarView::isAnimating() const { return animationTimer_ && animationTimer_->isValid(); }

}  // namespace kartova
