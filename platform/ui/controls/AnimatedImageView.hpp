#pragma once

#include "ui/controls/ImageView.hpp"
#include "ui/images/AnimatedImage.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kartova::ui {

/// An image view that plays an animated image on the main queue's clock: setting one shows its
/// first frame; startAnimating plays it from there, looping, each frame for its own duration;
/// stopAnimating keeps the frame on screen and startAnimating resumes from it. Setting another
/// animated image (or none) stops playback. Main thread only.
class AnimatedImageView : public ImageView {
public:
    using ImageView::ImageView;
    ~AnimatedImageView() override;

    const char* typeName() const override { return "AnimatedImageView"; }

    const std::shared_ptr<const AnimatedImage>& animatedImage() const { return animated_; }
    void setAnimatedImage(std::shared_ptr<const AnimatedImage> image);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    std::size_t currentFrameIndex() const { return frame_; }

private:
    void showFrame(std::size_t index);
    void scheduleNextFrame();

    std::shared_ptr<const AnimatedImage> animated_;
    bool animating_ = false;
    std::size_t frame_ = 0;
    /// The clock time playback (re)started, less the time already played.
    double startedAt_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace kartova::ui
