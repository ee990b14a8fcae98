#pragma once

#include "ui/controls/ImageView.hpp"
#include "ui/images/AnimatedImage.hpp"

#include <cstddef>
#include <memory>

namespace kartova::ui {

/// An image view made to play animated pictures: its calls go to the GIF animator attached to
/// it (ui/components/GIFAnimator.hpp), the same one any image view can carry. Setting another
/// animated image (or none) stops playback. Main thread only.
class AnimatedImageView : public ImageView {
public:
    using ImageView::ImageView;

    const char* typeName() const override { return "AnimatedImageView"; }

    std::shared_ptr<const AnimatedImage> animatedImage();
    void setAnimatedImage(std::shared_ptr<const AnimatedImage> image);

    void startAnimating();
    void stopAnimating();
    bool isAnimating();
    std::size_t currentFrameIndex();
};

}  // namespace kartova::ui
