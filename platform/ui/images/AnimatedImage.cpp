#include "ui/images/AnimatedImage.hpp"

#include "ui/images/GifCodec.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace kartova::ui {

AnimatedImage::AnimatedImage(std::vector<Frame> frames) : frames_(std::move(frames)) {
    if (frames_.empty()) throw std::invalid_argument("AnimatedImage needs at least one frame");
    for (const auto& f : frames_) {
        if (!f.image || !(f.duration > 0)) throw std::invalid_argument("AnimatedImage frame without image or duration");
        loopDuration_ += f.duration;
    }
}

bool AnimatedImage::isGif(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 &&
           (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

std::shared_ptr<AnimatedImage> AnimatedImage::decodeGif(std::span<const std::uint8_t> bytes, double scale) {
    if (!isGif(bytes)) return nullptr;
    auto decoded = detail::decodeGif(bytes, kMaxDimension, kMaxDecodedBytes);
    if (!decoded) return nullptr;
    std::vector<Frame> frames;
    frames.reserve(decoded->frames.size());
    for (std::size_t i = 0; i < decoded->frames.size(); ++i) {
        const double stored = decoded->delaysMs[i] / 1000.0;
        const double duration = stored < kMinimumDelay ? kDefaultDelay : stored;
        frames.push_back({std::make_shared<Image>(decoded->width, decoded->height, std::move(decoded->frames[i]), scale),
                          duration});
    }
    return std::make_shared<AnimatedImage>(std::move(frames));
}

std::size_t AnimatedImage::frameIndexAt(double elapsed) const {
    double t = std::fmod(std::max(0.0, elapsed), loopDuration_);
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // A small tolerance keeps a frame boundary reached on the clock from rounding back.
        if (t + 1e-9 < frames_[i].duration) return i;
        t -= frames_[i].duration;
    }
    return 0;
}

double AnimatedImage::timeToNextFrame(double elapsed) const {
    double t = std::fmod(std::max(0.0, elapsed), loopDuration_);
    for (const auto& f : frames_) {
        if (t + 1e-9 < f.duration) return f.duration - t;
        t -= f.duration;
    }
    return frames_.front().duration;
}

}  // namespace kartova::ui
