#include "kartova/common/ActiveSlots.hpp"
#include "kartova/util/SdkBundle.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/images/ImageDirection.hpp"

#include <cmath>
#include <mutex>

namespace kartova {
namespace {

// The scale a bundled file name carries when it is a variant of `name` ("name.png" 1,
// "name@2x.png" 2, "name@3x.png" 3); 0 when it is not.
double variantScale(std::string_view fileName, std::string_view name) {
    if (!fileName.ends_with(".png")) return 0;
    auto base = fileName.substr(0, fileName.size() - 4);
    double scale = 1;
    if (base.ends_with("@2x") || base.ends_with("@3x")) {
        scale = base[base.size() - 2] - '0';
        base.remove_suffix(3);
    }
    return base == name ? scale : 0;
}

// Process-lifetime placeholders; screens on several threads may ask for them.
struct PlaceholderCache {
    std::mutex mutex;
    Utilities::ImagePtr promo;
    Utilities::ImagePtr logo;
    Utilities::ImagePtr userPicture;
};

PlaceholderCache& placeholders() {
    static PlaceholderCache* cache = [] {
        auto* made = new PlaceholderCache;
        foundation::registerSharedInstanceReset("kartova.Utilities.placeholders", [made] {
            std::lock_guard lock(made->mutex);
            made->promo.reset();
            made->logo.reset();
            made->userPicture.reset();
        });
        return made;
    }();
    return *cache;
}

// The picture kept in `slot`, decoded from `name` the first time it is asked for; a picture that
// does not decode is not kept.
Utilities::ImagePtr cachedPlaceholder(Utilities::ImagePtr PlaceholderCache::*slot, std::string_view name) {
    auto& cache = placeholders();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.*slot) return cache.*slot;
    }
    auto image = Utilities::getImage(name);
    if (!image) return nullptr;
    std::lock_guard lock(cache.mutex);
    if (!(cache.*slot)) cache.*slot = std::move(image);
    return cache.*slot;
}

Utilities::ImagePtr emptyImage() {
    static const Utilities::ImagePtr empty = std::make_shared<const ui::Image>(0, 0, std::vector<std::uint8_t>{});
    return empty;
}

}  // namespace

Utilities::ImagePtr Utilities::getImage(std::string_view name) {
    // The variant closest to the screen's scale, the larger one on a tie.
    const double wanted = ui::Screen::main().scale();
    const sdkbundle::Entry* best = nullptr;
    double bestScale = 0;
    if (!name.empty()) {
        for (const auto& entry : sdkbundle::entries()) {
            const double scale = variantScale(entry.fileName, name);
            if (scale == 0) continue;
            const double distance = std::abs(scale - wanted);
            const double bestDistance = std::abs(bestScale - wanted);
            if (!best || distance < bestDistance || (distance == bestDistance && scale > bestScale)) {
                best = &entry;
                bestScale = scale;
            }
        }
    }
    if (best) {
        // The bundle's chevrons and arrows turn with their image view's direction.
        if (auto image = ui::Image::decode(best->bytes, bestScale)) return ui::assetImageNamed(std::move(image), name);
    }
    print("Get image with error: can't find image with name: " + std::string(name));
    return nullptr;
}

Utilities::ImagePtr Utilities::getPlaceholderForUserPic(const std::optional<std::string>& gender) {
    if (auto image = ActiveSlots::placeholderForUserPic(gender)) return image;
    // Decoded once: the shelf's bar asks for it each time the shelf appears.
    if (auto image = cachedPlaceholder(&PlaceholderCache::userPicture, "UserPicturePlaceholderImage")) return image;
    return emptyImage();
}

Utilities::ImagePtr Utilities::getPlacegolderPromoImage() {
    if (auto image = cachedPlaceholder(&PlaceholderCache::promo, "blank")) return image;
    return emptyImage();
}

Utilities::ImagePtr Utilities::placeholderKartovaLogoImage() {
    return cachedPlaceholder(&PlaceholderCache::logo, "KartovaLogoImage");
}

}  // namespace kartova
