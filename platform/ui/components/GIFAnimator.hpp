#pragma once

#include "ui/images/AnimatedImage.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kartova::ui {

class ImageView;

/// Plays an animated picture in any image view on the main queue's clock: prepared with a
/// picture, the view shows its first frame; startAnimating plays it from the frame on screen,
/// looping, each frame for its own duration (a late turn skips frames rather than slowing
/// down); stopAnimating keeps the frame on screen. Preparing another picture (or none) stops
/// playback. The animator holds its view weakly. Main thread only.
class GIFAnimator : public std::enable_shared_from_this<GIFAnimator> {
public:
    explicit GIFAnimator(const std::shared_ptr<ImageView>& view);

    /// The animator attached to `view`, attached on first use.
    static std::shared_ptr<GIFAnimator> of(ImageView& view);
    /// The animator attached to `view`, if any.
    static std::shared_ptr<GIFAnimator> attachedTo(ImageView& view);
    /// Attaches `animator` (none detaches, stopping the one attached).
    static void attach(ImageView& view, std::shared_ptr<GIFAnimator> animator);

    void prepareForAnimation(std::shared_ptr<const AnimatedImage> image);
    /// Prepares and starts.
    void animate(std::shared_ptr<const AnimatedImage> image);
    void startAnimating();
    void stopAnimating();
    /// Stops and forgets the picture; the view keeps the frame it shows.
    void prepareForReuse();

    const std::shared_ptr<const AnimatedImage>& animatedImage() const { return image_; }
    bool isAnimating() const { return animating_; }
    std::size_t currentFrameIndex() const { return frame_; }
    /// Shows on the view the frame due at the clock's time now; what each tick does.
    void updateImageIfNeeded();

private:
    void scheduleNextFrame();

    std::weak_ptr<ImageView> view_;
    std::shared_ptr<const AnimatedImage> image_;
    bool animating_ = false;
    std::size_t frame_ = 0;
    /// The clock time playback (re)started, less the time already played.
    double startedAt_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace kartova::ui
