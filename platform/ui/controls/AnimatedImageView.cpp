#include "ui/controls/AnimatedImageView.hpp"

#include "dispatch/MainQueue.hpp"

namespace kartova::ui {

AnimatedImageView::~AnimatedImageView() = default;

void AnimatedImageView::setAnimatedImage(std::shared_ptr<const AnimatedImage> image) {
    stopAnimating();
    animated_ = std::move(image);
    frame_ = 0;
    setImage(animated_ ? animated_->posterImage() : nullptr);
}

void AnimatedImageView::showFrame(std::size_t index) {
    if (index == frame_) return;
    frame_ = index;
    setImage(animated_->frames()[index].image);
}

void AnimatedImageView::startAnimating() {
    if (animating_ || !animated_) return;
    animating_ = true;
    // Resume at the start of the frame on screen.
    double played = 0;
    for (std::size_t i = 0; i < frame_; ++i) played += animated_->frames()[i].duration;
    startedAt_ = dispatch::MainQueue::shared().now() - played;
    scheduleNextFrame();
}

void AnimatedImageView::stopAnimating() {
    animating_ = false;
    ++generation_;
}

void AnimatedImageView::scheduleNextFrame() {
    if (animated_->frameCount() < 2) return;
    const double elapsed = dispatch::MainQueue::shared().now() - startedAt_;
    const auto generation = ++generation_;
    std::weak_ptr<View> weak = weak_from_this();
    dispatch::MainQueue::shared().asyncAfter(animated_->timeToNextFrame(elapsed), [weak, generation] {
        auto self = std::static_pointer_cast<AnimatedImageView>(weak.lock());
        if (!self || self->generation_ != generation || !self->animating_) return;
        // The frame for the time now, so a late turn skips frames rather than slowing down.
        self->showFrame(self->animated_->frameIndexAt(dispatch::MainQueue::shared().now() - self->startedAt_));
        self->scheduleNextFrame();
    });
}

}  // namespace kartova::ui
