#include "kartova/elements/widgets/ProgressBarView.hpp"

#include "dispatch/Timer.hpp"

namespace kartova {

ProgressBarView::ProgressBarView() = default;

ProgressBarView::ProgressBarView(const ui::Rect& frame) : ui::View(frame) {}

ProgressBarView::~ProgressBarView() { stopAnimation(); }

const std::shared_ptr<ui::View>& ProgressBarView::lineView() {
    if (!lineView_) {
        const auto b = bounds();
        lineView_ = ui::View::make<ui::View>(ui::Rect{0, 0, b.size.width / 2, b.size.height});
        lineView_->setBackgroundColor(lineColor_.value_or(ui::Color::blueColor()));
        addSubview(lineView_);
    }
    return lineView_;
}

void ProgressBarView::setLineColor(std::optional<ui::Color> color) {
    lineColor_ = color;
    lineView()->setBackgroundColor(color);
}

bool ProgressBarView::isAnimating() const { return animationTimer_ && animationTimer_->isValid(); }

void ProgressBarView::startAnimation() {
    stopAnimation();
    // Held weakly: a bar its owner dropped stops moving rather than living on in its timer.
    std::weak_ptr<ui::View> weak = weak_from_this();
    animationTimer_ = dispatch::Timer::scheduled(speed, true, [weak](dispatch::Timer& timer) {
        auto view = weak.lock();
        if (!view) {
            timer.invalidate();
            return;
        }
        static_cast<ProgressBarView&>(*view).moveLineView();
    });
}

void ProgressBarView::stopAnimation() {
    if (animationTimer_) animationTimer_->invalidate();
}

void ProgressBarView::moveLineView() {
    auto& line = *lineView();
    auto frame = line.frame();
    frame.origin.x += 2;
    if (frame.origin.x > bounds().size.width) frame.origin.x = 1 - frame.size.width;
    line.setFrame(frame);
}

}  // namespace kartova
