#include "media/AssetImageGenerator.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "ui/images/Image.hpp"

namespace kartova::media {

std::shared_ptr<AssetImageGenerator> AssetImageGenerator::create(std::shared_ptr<VideoAsset> asset) {
    return std::make_shared<AssetImageGenerator>(std::move(asset));
}

AssetImageGenerator::AssetImageGenerator(std::shared_ptr<VideoAsset> asset)
    : asset_(std::move(asset)), queue_(dispatch::DispatchQueue::create("media.AssetImageGenerator")),
      generation_(std::make_shared<std::atomic<int>>(0)) {}

AssetImageGenerator::~AssetImageGenerator() = default;

std::shared_ptr<ui::Image> AssetImageGenerator::copyImage(MediaTime time, MediaTime* actual, std::string* error) {
    if (!asset_ || !asset_->hasVideoTrack()) {
        if (error) *error = "The asset has no video track";
        return nullptr;
    }
    auto frame = asset_->frameAt(time, actual, error);
    if (!frame || !appliesPreferredTrackTransform) return frame;
    const auto transform = asset_->preferredTransform();
    return transform.isIdentity() ? frame : applyingTransform(*frame, transform);
}

void AssetImageGenerator::generateImagesAsynchronously(std::vector<MediaTime> times, Handler handler) {
    const int generation = generation_->load();
    // The queue task keeps the generator alive until every time is answered.
    queue_->async([self = shared_from_this(), times = std::move(times), handler = std::move(handler), generation] {
        for (const auto& time : times) {
            if (self->generation_->load() != generation) {
                handler(time, nullptr, MediaTime{}, Result::cancelled, std::nullopt);
                continue;
            }
            MediaTime actual;
            std::string error;
            auto image = self->copyImage(time, &actual, &error);
            if (image) {
                handler(time, std::move(image), actual, Result::succeeded, std::nullopt);
            } else {
                handler(time, nullptr, MediaTime{}, Result::failed, error);
            }
        }
    });
}

void AssetImageGenerator::cancelAllImageGeneration() { ++*generation_; }

}  // namespace kartova::media
