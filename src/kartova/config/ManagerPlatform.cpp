#include "kartova/config/ManagerPlatform.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/images/Image.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

namespace kartova::Manager {
namespace {

constexpr std::string_view kPlaceHolderKey = "prdPlaceHolder";
constexpr std::string_view kUnavailableImageKey = "prdUnavailableImage";

using ImagePtr = std::shared_ptr<const ui::Image>;

// The kept images. Downloads complete on background threads while cells read on the main
// thread, so both are guarded; decoding and storing happen outside the lock.
struct KeptImages {
    std::mutex mutex;
    ImagePtr placeHolderProduct;
    ImagePtr unavailableProductImage;
};

KeptImages& keptImages() {
    static KeptImages* instance = [] {
        auto* made = new KeptImages;
        foundation::registerSharedInstanceReset("kartova.Manager.placeholderImages", [made] {
            std::lock_guard lock(made->mutex);
            made->placeHolderProduct.reset();
            made->unavailableProductImage.reset();
        });
        return made;
    }();
    return *instance;
}

ImagePtr kept(ImagePtr KeptImages::*slot) {
    auto& images = keptImages();
    std::lock_guard lock(images.mutex);
    return images.*slot;
}

void keep(ImagePtr KeptImages::*slot, ImagePtr image) {
    auto& images = keptImages();
    ImagePtr previous;  // released after the lock
    std::lock_guard lock(images.mutex);
    previous = std::exchange(images.*slot, std::move(image));
}

// The PNG data stored under `key` in the "Data" store, decoded; null when it is not an image.
ImagePtr storedImage(std::string_view key) {
    const auto stored = defaultsGetAny(key, DataStorageIdentificators::data);
    if (!stored || !stored->is_binary()) return nullptr;
    const auto& bytes = stored->get_binary();
    return ui::Image::decode(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

ImagePtr errorImage() { return ui::Image::filled(ui::Size(1, 1), ui::Color::greenColor()); }

void save(const ImagePtr& image, ImagePtr KeptImages::*slot, std::string_view key, std::string_view failure) {
    auto png = image ? image->pngData() : std::vector<std::uint8_t>{};
    if (png.empty()) {
        Utilities::print(failure);
        return;
    }
    keep(slot, image);
    defaultsSave(Json::binary(std::move(png)), key, DataStorageIdentificators::data);
}

}  // namespace

void getPlatform(std::int64_t appId, PlatformLoadHandler handler) {
    // The picker waits for this answer, so every ending reports, and only the first one does.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto report = [handler = std::move(handler), answered](bool success, std::optional<KovaError> error) {
        if (answered->exchange(true) || !handler) return;
        handler(success, std::move(error));
    };
    auto notLoaded = [report](const std::string& why) { report(false, KovaError(std::nullopt, why, -999)); };
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto layer = api ? api->appConfigAPILayer() : nullptr;
    if (!layer) {
        notLoaded("No configuration layer to load the platform");
        return;
    }
    layer->loadAllAppConfig(appId).start(rx::Observer<bool, KovaError>({
        .value = [report](const bool& saved) { report(saved, std::nullopt); },
        .failed = [report](const KovaError& error) { report(false, error); },
        .completed = [notLoaded] { notLoaded("The platform load ended without an answer"); },
        .interrupted = [notLoaded] { notLoaded("The platform load was interrupted"); },
    }));
}

std::shared_ptr<const ui::Image> getProductPlaceHolder(bool update) {
    if (!update) {
        if (auto image = kept(&KeptImages::placeHolderProduct)) return image;
    }
    if (auto image = storedImage(kPlaceHolderKey)) {
        keep(&KeptImages::placeHolderProduct, image);
        return image;
    }
    // The SDK's own bundle ships the asset; only a build without it shows the error image, and
    // looks again next time.
    if (auto image = Utilities::getImage(Constants::IMAGE_PLACEHOLDER_PRODUCT)) {
        keep(&KeptImages::placeHolderProduct, image);
        return image;
    }
    return errorImage();
}

std::shared_ptr<const ui::Image> getUnavailableProductImage(bool forceUpdate) {
    if (!forceUpdate) {
        if (auto image = kept(&KeptImages::unavailableProductImage)) return image;
    }
    auto image = storedImage(kUnavailableImageKey);
    if (!image) image = PlatformHooks::themeImage(ThemeManagerKeys::ShelfView::unavailableProductImage);
    keep(&KeptImages::unavailableProductImage, image);  // kept even when there is none
    return image ? image : errorImage();
}

void saveProductPlaceHolder(const std::shared_ptr<const ui::Image>& image) {
    save(image, &KeptImages::placeHolderProduct, kPlaceHolderKey, "saveProductPlaceHolder error, image = nil");
}

void saveUnavailableProductImage(const std::shared_ptr<const ui::Image>& image) {
    save(image, &KeptImages::unavailableProductImage, kUnavailableImageKey,
         "saveUnavailableProductImage error, image = nil");
}

void resetProductPlaceHolderCache() { keep(&KeptImages::placeHolderProduct, nullptr); }

}  // namespace kartova::Manager
