#pragma once

#include "media/VideoAsset.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::media {

/// Still images of a video at asked times. The frame given for a time is the one on screen at
/// that time exactly (tolerances are kept for callers but every answer is within zero tolerance).
class AssetImageGenerator : public std::enable_shared_from_this<AssetImageGenerator> {
public:
    enum class Result { succeeded, failed, cancelled };
    using Handler = std::function<void(MediaTime requested, std::shared_ptr<ui::Image> image, MediaTime actual,
                                       Result result, const std::optional<std::string>& error)>;

    static std::shared_ptr<AssetImageGenerator> create(std::shared_ptr<VideoAsset> asset);
    explicit AssetImageGenerator(std::shared_ptr<VideoAsset> asset);
    ~AssetImageGenerator();

    bool appliesPreferredTrackTransform = false;
    MediaTime requestedTimeToleranceBefore{0, 1};
    MediaTime requestedTimeToleranceAfter{0, 1};

    const std::shared_ptr<VideoAsset>& asset() const { return asset_; }

    /// The image at `time` on the calling thread; nullptr with `error` when there is none.
    std::shared_ptr<ui::Image> copyImage(MediaTime time, MediaTime* actual = nullptr, std::string* error = nullptr);
    /// Answers every time in order on the generator's own queue, one call at a time.
    void generateImagesAsynchronously(std::vector<MediaTime> times, Handler handler);
    /// Times not answered yet are answered as cancelled.
    void cancelAllImageGeneration();

private:
    std::shared_ptr<VideoAsset> asset_;
    std::shared_ptr<dispatch::DispatchQueue> queue_;
    std::shared_ptr<std::atomic<int>> generation_;
};

}  // namespace kartova::media
