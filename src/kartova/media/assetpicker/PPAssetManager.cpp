#include "kartova/media/assetpicker/PPAssetManager.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "media/AssetImageGenerator.hpp"
#include "media/PhotoAssets.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>

namespace kartova {

std::shared_ptr<const ui::Image> PPStillImage(const std::shared_ptr<media::VideoAsset>& video) {
    if (!video) return nullptr;
    media::AssetImageGenerator generator(video);
    generator.appliesPreferredTrackTransform = true;
    auto time = video->duration();
    time.value = std::min<std::int64_t>(time.value, 1);
    return generator.copyImage(time);
}

const char* permissionResultText(media::AuthorizationStatus status) {
    return status == media::AuthorizationStatus::authorized ? "approved" : "denied";
}

void PPAssetManager::requestAuthorization(std::function<void(media::AuthorizationStatus)> completion) const {
    media::PhotoLibrary::requestAuthorization([completion = std::move(completion)](media::AuthorizationStatus status) {
        dispatch::MainQueue::shared().async([completion, status] {
            KovaEventManager::current()->permissionRequest(
                Json{{"left_product_id", "photo_library"}, {"permission_result", permissionResultText(status)}});
            if (completion) completion(status);
        });
    });
}

namespace {

// One fetch's answers: every store and the count run on the main queue, which receives them all.
struct Gathering {
    MediaList media;
    std::size_t answers = 0;
    std::function<void(MediaList)> completion;

    void count() {
        if (++answers != media.size()) return;
        dispatch::MainQueue::shared().async([completion = std::move(completion), media = media] { completion(media); });
    }
};

}  // namespace

void PPAssetManager::getAssets(int offset, int count, bool imagesOnly, std::function<void(MediaList)> completion) const {
    const auto status = media::PhotoLibrary::authorizationStatus();
    if (status != media::AuthorizationStatus::authorized && status != media::AuthorizationStatus::limited) {
        completion({});
        return;
    }
    std::shared_ptr<const ui::Image> placeholder =
        ResourceManager::shared().UIImageBy("MaleUserPlaceholderImage", true);
    if (!placeholder) placeholder = std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{});
    const auto qos = offset == 0 ? dispatch::QoS::userInitiated : dispatch::QoS::defaultLevel;
    dispatch::DispatchQueue::global(qos).async([=, completion = std::move(completion)]() mutable {
        media::FetchOptions options;
        options.fetchLimit = static_cast<std::size_t>(std::max(0, offset + count));
        options.wantsIncrementalChangeDetails = false;
        options.sortsByCreationDate = true;
        options.creationDateAscending = false;
        options.mediaTypes = imagesOnly ? std::vector{media::AssetMediaType::image}
                                        : std::vector{media::AssetMediaType::image, media::AssetMediaType::video};
        auto result = media::PhotoAssets::fetchAssets(options);
        dispatch::MainQueue::shared().async([result = std::move(result), placeholder,
                                             completion = std::move(completion)]() mutable {
            if (result.count() == 0) {
                completion({});
                return;
            }
            auto gathering = std::make_shared<Gathering>();
            gathering->completion = std::move(completion);
            gathering->media.assign(result.count(), std::make_shared<AnyPPAsset<PPImage>>(placeholder));
            auto& manager = media::ImageManager::defaultManager();
            result.enumerateObjects([&](const media::Asset& asset, std::size_t index, bool&) {
                if (asset.mediaType == media::AssetMediaType::image) {
                    manager.requestImageData(asset, [gathering, index](std::optional<std::vector<std::uint8_t>> data) {
                        if (!data) {
                            gathering->count();
                            return;
                        }
                        // Decoding is kept off the main queue; the store comes back to it.
                        dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)
                            .async([gathering, index, data = std::move(*data)] {
                                std::shared_ptr<const ui::Image> image = ui::Image::decode(data);
                                dispatch::MainQueue::shared().async([gathering, index, image] {
                                    if (image) gathering->media[index] = std::make_shared<AnyPPAsset<PPImage>>(image);
                                    gathering->count();
                                });
                            });
                    });
                } else {
                    manager.requestAVAsset(asset, [gathering, index](std::shared_ptr<media::VideoAsset> video) {
                        if (video) gathering->media[index] = std::make_shared<AnyPPAsset<PPVideo>>(std::move(video));
                        gathering->count();
                    });
                }
            });
        });
    });
}

}  // namespace kartova
