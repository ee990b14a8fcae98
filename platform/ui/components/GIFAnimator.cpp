#include "ui/components/GIFAnimator.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/controls/ImageView.hpp"

#include <any>

namespace kartova::ui {
namespace {

const char kAnimatorKey = 0;

}  // namespace

GIFAnimator::GIFAnimator(const std::shared_ptr<ImageView>& view) : view_(view) {}

std::shared_ptr<GIFAnimator> GIFAnimator::attachedTo(ImageView& view) {
    auto* attached = view.attached(&kAnimatorKey);
    if (!attached) return nullptr;
    auto* animator = std::any_cast<std::shared_ptr<GIFAnimator>>(attached);
    return animator ? *animator : nullptr;
}

std::shared_ptr<GIFAnimator> GIFAnimator::of(ImageView& view) {
    if (auto existing = attachedTo(view)) return existing;
    auto made = std::make_shared<GIFAnimator>(std::static_pointer_cast<ImageView>(view.shared_from_this()));
    view.attach(&kAnimatorKey, made);
    return made;
}

void GIFAnimator::attach(ImageView& view, std::shared_ptr<GIFAnimator> animator) {
    if (auto old = attachedTo(view); old && old != animator) old->stopAnimating();
    if (animator) {
        view.attach(&kAnimatorKey, std::move(animator));
    } else {
        view.detach(&kAnimatorKey);
    }
}

void GIFAnimator::prepareForAnimation(std::shared_ptr<const AnimatedImage> image) {
    stopAnimating();
    image_ = std::move(image);
    frame_ = 0;
    if (auto view = view_.lock()) view->setImage(image_ ? image_->posterImage() : nullptr);
}

void GIFAnimator::animate(std::shared_ptr<const AnimatedImage> image) {
    prepareForAnimation(std::move(image));
    startAnimating();
}

void GIFAnimator::prepareForReuse() {
    stopAnimating();
    image_.reset();
    frame_ = 0;
}

void GIFAnimator::startAnimating() {
    if (animating_ || !image_) return;
    animating_ = true;
    // Resume at the start of the frame on screen.
    double played = 0;
    for (std::size_t i = 0; i < frame_; ++i) played += image_->frames()[i].duration;
    startedAt_ = dispatch::MainQueue::shared().now() - played;
    scheduleNextFrame();
}

void GIFAnimator::stopAnimating() {
    animating_ = false;
    ++generation_;
}

void GIFAnimator::updateImageIfNeeded() {
    if (!image_) return;
    const auto index = animating_ ? image_->frameIndexAt(dispatch::MainQueue::shared().now() - startedAt_) : frame_;
    auto view = view_.lock();
    if (!view) return;
    frame_ = index;
    const auto& shown = image_->frames()[index].image;
    if (view->image() != shown) view->setImage(shown);
}

void GIFAnimator::scheduleNextFrame() {
    if (image_->frameCount() < 2) return;
    const double elapsed = dispatch::MainQueue::shared().now() - startedAt_;
    const auto generation = ++generation_;
    std::weak_ptr<GIFAnimator> weak = weak_from_this();
    dispatch::MainQueue::shared().asyncAfter(image_->timeToNextFrame(elapsed), [weak, generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation || !self->animating_) return;
        // A view that is gone ends playback.
        if (self->view_.expired()) {
            self->stopAnimating();
            return;
        }
        self->updateImageIfNeeded();
        self->scheduleNextFrame();
    });
}

}  // namespace kartova::ui
