#pragma once

#include "kartova/backend/KovaError.hpp"

#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Turns a product id into the frames of its 360-degree video: downloads "<base><id>/360.mp4"
/// into the documents folder's "Resources/PanoramicVideos" when it is missing or the server's
/// copy is newer, has the generator cut it into JPEG frames there, and keeps the folder under the
/// platform's size limit. Keeps no state of its own; the file system and the download times are
/// its memory. Product ids reach the address percent-encoded and the file names escaped, so no id
/// leaves the folder. A frame set counts as cached only with the marker its complete extraction
/// wrote.
class ProductPanoramaManager {
public:
    struct ProductPanoramaPaths {
        std::shared_ptr<const ui::Image> firstImage;
        std::optional<std::vector<std::filesystem::path>> imagesPath;
    };
    struct ProductPanoramaDetails {
        ProductPanoramaPaths paths;
        bool isLoadedFromCache = false;
    };
    using Producer = rx::SignalProducer<ProductPanoramaDetails, KovaError>;

    static constexpr std::int64_t kDefaultCacheMegabytes = 50;
    static constexpr const char* kRemoteFileName = "360.mp4";

    static ProductPanoramaManager& shared();

    /// From the cache: one value with the frames. From an extraction: the preview, then the
    /// frames. Or one failure (500 bad address, 501 no cache folder, 502 download failed, or the
    /// generator's).
    Producer loadPanorama(const std::string& productId);

    static KovaError urlNotValid();
    static KovaError localPathNotValid();
    static KovaError videoPathNotValid();

    /// The remote video of a product; none when the id is empty or the address does not parse.
    static std::optional<std::string> videoUrl(const std::string& productId);
    /// The product id as a file name stem: letters, digits, "-" and "_" kept, every other byte
    /// as "%XX" ("." and "/" included), so it never names a parent or another folder.
    static std::string fileStem(const std::string& productId);
    /// The cache folder, created when missing; none when it cannot be.
    static std::optional<std::filesystem::path> panoramicVideosPath();
    /// The product's complete cached frames in order; none without a complete set.
    static std::optional<std::vector<std::filesystem::path>> panoramicCachedImagesUrls(const std::string& productId);
    /// Removes every frame file and completion marker of the cache folder.
    static void deleteCachedImages();
    /// Removes the least recently modified videos while the folder is over its size limit.
    static void purgeCache();

private:
    Producer downloadAndProcessPanorama(const std::string& url, const std::string& productId);
    static Producer processPanorama(const std::filesystem::path& localURL, const std::string& productId, bool fromCache);
    static bool deleteFirstPanoramaFile();
    static std::uintmax_t folderSize(const std::filesystem::path& folder, bool* ok);
};

}  // namespace kartova
