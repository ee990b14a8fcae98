#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/images/Image.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace kartova::ui {

/// The frames of an animated picture with how long each shows; it loops for ever. Immutable.
class AnimatedImage {
public:
    struct Frame {
        std::shared_ptr<const Image> image;
        /// Seconds.
        double duration;
    };

    /// Largest width or height of a GIF accepted from outside data (every frame is a full
    /// canvas in memory).
    static constexpr int kMaxDimension = 4096;
    /// Largest total of decoded frame pixels (bytes).
    static constexpr std::size_t kMaxDecodedBytes = std::size_t(256) << 20;
    /// Shorter stored delays show this long, as browsers and the phone do.
    static constexpr double kMinimumDelay = 0.02;
    static constexpr double kDefaultDelay = 0.1;

    /// Frames must not be empty; durations must be positive.
    AnimatedImage(std::vector<Frame> frames);

    /// A GIF's frames at `scale`; nullptr when the bytes are no GIF, are damaged or too large.
    static std::shared_ptr<AnimatedImage> decodeGif(std::span<const std::uint8_t> bytes, double scale = 1);
    static bool isGif(std::span<const std::uint8_t> bytes);

    const std::vector<Frame>& frames() const { return frames_; }
    std::size_t frameCount() const { return frames_.size(); }
    /// One loop, in seconds.
    double loopDuration() const { return loopDuration_; }
    /// The size of the frames in points.
    Size size() const { return frames_.front().image->size(); }
    const std::shared_ptr<const Image>& posterImage() const { return frames_.front().image; }

    /// The frame showing `elapsed` seconds after playback started (looping).
    std::size_t frameIndexAt(double elapsed) const;
    /// Seconds after `elapsed` until the next frame change.
    double timeToNextFrame(double elapsed) const;

private:
    std::vector<Frame> frames_;
    double loopDuration_ = 0;
};

}  // namespace kartova::ui
