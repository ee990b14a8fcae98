#include "kartova/util/Utilities.hpp"
#include "kartova/util/ImageSizeCache.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <mutex>

namespace kartova {

namespace {

constexpr std::string_view kImagesSupportKey = "modules.images_support";

// What `automatic` became, once per process; several threads build image addresses.
struct ResolvedSizes {
    std::mutex mutex;
    std::optional<ImageSize> plain;
    std::optional<ImageSize> shadow;
};

ResolvedSizes& resolvedSizes() {
    static ResolvedSizes* sizes = [] {
        auto* s = new ResolvedSizes;
        foundation::registerSharedInstanceReset("kartova.Utilities.imageSizes", [s] {
            std::lock_guard lock(s->mutex);
            s->plain.reset();
            s->shadow.reset();
        });
        return s;
    }();
    return *sizes;
}

ImageSize sizeForScale(double scale, bool shadowed) {
    if (scale == 1.0) return shadowed ? ImageSize::extra_small : ImageSize::small;
    if (scale == 3.0) return shadowed ? ImageSize::medium : ImageSize::large;
    return shadowed ? ImageSize::small : ImageSize::medium;
}

ImageSize resolve(ImageSize size, bool shadowed) {
    if (size != ImageSize::automatic) return size;
    auto& sizes = resolvedSizes();
    std::lock_guard lock(sizes.mutex);
    auto& kept = shadowed ? sizes.shadow : sizes.plain;
    if (!kept) kept = sizeForScale(ui::Screen::main().scale(), shadowed);
    return *kept;
}

}  // namespace

std::string Utilities::urlSuffix(std::string_view productId, ImageSize size,
                                 const std::vector<std::string>& imagesTimestamps, bool shadowed,
                                 std::int64_t imageIndex) {
    // Index 0 (or below) is outside the numbering: it takes the first stamp, like an index past the end.
    std::string_view stamp = imagesTimestamps.empty() ? std::string_view() : imagesTimestamps.front();
    if (imageIndex >= 1 && static_cast<std::uint64_t>(imageIndex - 1) < imagesTimestamps.size()) {
        stamp = imagesTimestamps[static_cast<std::size_t>(imageIndex - 1)];
    }
    const std::string_view sizeName = toString(resolve(size, shadowed));

    std::string path;
    if (Manager::defaultsGetBool(kImagesSupportKey, DataStorageIdentificators::platform, false)) {
        path.append("/products/").append(productId).append("/").append(sizeName);
        if (shadowed) path.append("/shadow");
        path.append("/").append(std::to_string(imageIndex)).append("?").append(stamp);
    } else {
        path.append("/").append(sizeName).append(shadowed ? "/shadow/" : "/").append(stamp).append(".png");
    }
    return path;
}

std::optional<ImageSize> Utilities::imageSize() {
    auto& sizes = resolvedSizes();
    std::lock_guard lock(sizes.mutex);
    return sizes.plain;
}

std::optional<ImageSize> Utilities::shadowImageSize() {
    auto& sizes = resolvedSizes();
    std::lock_guard lock(sizes.mutex);
    return sizes.shadow;
}

void ImageSizeCache::resetImageSize() {
    auto& sizes = resolvedSizes();
    std::lock_guard lock(sizes.mutex);
    sizes.plain.reset();
}

}  // namespace kartova
