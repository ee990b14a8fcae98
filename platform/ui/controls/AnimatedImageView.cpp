#include "ui/controls/AnimatedImageView.hpp"

#include "ui/components/GIFAnimator.hpp"

namespace kartova::ui {

std::shared_ptr<const AnimatedImage> AnimatedImageView::animatedImage() { return GIFAnimator::of(*this)->animatedImage(); }

void AnimatedImageView::setAnimatedImage(std::shared_ptr<const AnimatedImage> image) {
    GIFAnimator::of(*this)->prepareForAnimation(std::move(image));
}

void AnimatedImageView::startAnimating() { GIFAnimator::of(*this)->startAnimating(); }

void AnimatedImageView::stopAnimating() { GIFAnimator::of(*this)->stopAnimating(); }

bool AnimatedImageView::isAnimating() { return GIFAnimator::of(*this)->isAnimating(); }

std::size_t AnimatedImageView::currentFrameIndex() { return GIFAnimator::of(*this)->currentFrameIndex(); }

}  // namespace kartova::ui
