#include "kartova/productinfo/ProductPanoramaManager.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/productinfo/KeyframeImageGenerator.hpp"
#include "kartova/resources/RemoteFileDownloader.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "foundation/FileLocations.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kartova {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPanoramaMarkerExtension = ".frames";

bool panoramaKeptByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string panoramaEscaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (panoramaKeptByte(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

bool panoramaParsesAsAddress(const std::string& text) {
    const auto scheme = text.find("://");
    if (scheme == std::string::npos || scheme == 0) return false;
    const auto name = text.substr(0, scheme);
    if (name != "http" && name != "https" && name != "file") return false;
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

fs::path panoramaMarker(const fs::path& folder, const std::string& productId) {
    return folder / (ProductPanoramaManager::fileStem(productId) + kPanoramaMarkerExtension);
}

}  // namespace

ProductPanoramaManager& ProductPanoramaManager::shared() {
    static ProductPanoramaManager manager;
    return manager;
}

KovaError ProductPanoramaManager::urlNotValid() { return KovaError("URL not valid", "Failed to parse URL", 500); }

KovaError ProductPanoramaManager::localPathNotValid() {
    return KovaError("Local path not valid", "Failed to get panorama videos local path", 501);
}

KovaError ProductPanoramaManager::videoPathNotValid() {
    return KovaError("Local path to video not valid", "Failed to get Panorama from local path", 502);
}

std::string ProductPanoramaManager::fileStem(const std::string& productId) { return panoramaEscaped(productId); }

std::optional<std::string> ProductPanoramaManager::videoUrl(const std::string& productId) {
    if (productId.empty()) return std::nullopt;
    const auto address = PlatformPanoramaVideosUrlTemplate() + panoramaEscaped(productId) + "/" + kRemoteFileName;
    if (!panoramaParsesAsAddress(address)) return std::nullopt;
    return address;
}

std::optional<fs::path> ProductPanoramaManager::panoramicVideosPath() {
    const auto documents = foundation::FileLocations::documents();
    if (documents.empty()) return std::nullopt;
    const auto folder = documents / "Resources" / "PanoramicVideos";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

std::optional<std::vector<fs::path>> ProductPanoramaManager::panoramicCachedImagesUrls(const std::string& productId) {
    const auto folder = panoramicVideosPath();
    if (!folder) return std::nullopt;
    std::ifstream marker(panoramaMarker(*folder, productId));
    std::size_t count = 0;
    if (!(marker >> count) || count == 0) return std::nullopt;
    std::vector<fs::path> frames;
    const auto stem = fileStem(productId);
    for (std::size_t i = 0; i < count; ++i) {
        auto frame = *folder / KeyframeImageGenerator::frameFileName(stem, i);
        std::error_code error;
        if (!fs::is_regular_file(frame, error)) return std::nullopt;
        frames.push_back(std::move(frame));
    }
    return frames;
}

void ProductPanoramaManager::deleteCachedImages() {
    const auto folder = panoramicVideosPath();
    if (!folder) return;
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::recursive_directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (name.find(".jpg") != std::string::npos || name.ends_with(kPanoramaMarkerExtension)) doomed.push_back(it->path());
    }
    for (const auto& path : doomed) fs::remove(path, error);
}

std::uintmax_t ProductPanoramaManager::folderSize(const fs::path& folder, bool* ok) {
    std::error_code error;
    std::uintmax_t total = 0;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) total += it->file_size(sizeError);
    }
    *ok = !error;
    return total;
}

bool ProductPanoramaManager::deleteFirstPanoramaFile() {
    const auto folder = panoramicVideosPath();
    if (!folder) return false;
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> videos;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (name.starts_with(".") || name.find(".mp4") == std::string::npos) continue;
        std::error_code timeError;
        auto when = fs::last_write_time(it->path(), timeError);
        if (timeError) when = fs::file_time_type::min();
        videos.emplace_back(when, it->path());
    }
    if (error || videos.empty()) return false;
    std::stable_sort(videos.begin(), videos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return fs::remove(videos.front().second, error) && !error;
}

void ProductPanoramaManager::purgeCache() {
    const auto folder = panoramicVideosPath();
    if (!folder) return;
    auto megabytes = Manager::defaultsGetInt(Platform::ProductPanorama::K_Cache_Size, DataStorageIdentificators::platform);
    if (megabytes == -999) megabytes = kDefaultCacheMegabytes;
    // A limit whose bytes do not fit counts as no limit at all.
    const bool unlimited = megabytes > static_cast<std::int64_t>(INT64_MAX / 1'048'576);
    const std::int64_t limit = unlimited ? INT64_MAX : megabytes * 1'048'576;
    bool removed = true;
    while (removed) {
        bool ok = false;
        const auto size = folderSize(*folder, &ok);
        if (!ok) return;
        if (limit >= 0 && size <= static_cast<std::uintmax_t>(limit)) return;
        removed = deleteFirstPanoramaFile();
    }
}

ProductPanoramaManager::Producer ProductPanoramaManager::processPanorama(const fs::path& localURL, const std::string& productId,
                                                                         bool fromCache) {
    deleteCachedImages();
    const auto folder = panoramicVideosPath();
    if (!folder) return Producer::error(localPathNotValid());
    const auto marker = panoramaMarker(*folder, productId);
    return KeyframeImageGenerator::generateSequenceOfImages(localURL, fileStem(productId), *folder)
        .flatMap(rx::FlattenStrategy::concat, [fromCache, marker](const KeyframeGeneratorResult& result) {
            ProductPanoramaDetails details;
            details.isLoadedFromCache = fromCache;
            details.paths.firstImage = result.firstImage;
            if (result.keyframes) {
                if (result.keyframes->empty()) return Producer::error(KeyframeImageGenerator::frameGenerationFailed());
                std::vector<fs::path> frames;
                for (const auto& frame : *result.keyframes) frames.push_back(frame.imageURL);
                details.paths.imagesPath = frames;
                // Only a complete extraction leaves the marker that makes its frames a cache.
                std::ofstream(marker) << frames.size();
            }
            return Producer::value(details);
        });
}

ProductPanoramaManager::Producer ProductPanoramaManager::downloadAndProcessPanorama(const std::string& url,
                                                                                    const std::string& productId) {
    const auto folder = panoramicVideosPath();
    if (!folder) return Producer::error(localPathNotValid());
    const auto target = *folder;
    return Producer([url, productId, target](const auto& out, const auto& lifetime) {
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        lifetime.observeEnded([cancelled] { *cancelled = true; });
        RemoteFileDownloader::shared().downloadFile(
            target, url, fileStem(productId) + ".mp4", 0,
            [out, productId, cancelled](bool success, std::optional<std::string> path, std::string) {
                if (!success || !path) {
                    out.sendFailed(videoPathNotValid());
                    return;
                }
                purgeCache();
                if (*cancelled) return;
                processPanorama(fs::path(*path), productId, false).start(out);
            });
    });
}

ProductPanoramaManager::Producer ProductPanoramaManager::loadPanorama(const std::string& productId) {
    const auto remote = videoUrl(productId);
    if (!remote) return Producer::error(urlNotValid());
    const auto folder = panoramicVideosPath();
    std::optional<fs::path> local;
    if (folder) {
        const auto candidate = *folder / (fileStem(productId) + ".mp4");
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) local = candidate;
    }
    if (!local) return downloadAndProcessPanorama(*remote, productId);
    const auto stored = RemoteFileDownloader::shared().getFileTimestamp(*remote);
    using Fresh = rx::SignalProducer<bool, KovaError>;
    Fresh freshness = stored ? Fresh([url = *remote, time = *stored](const auto& out, const auto&) {
        RemoteFileDownloader::shared().wasTheFileModified(time, url, [out](bool modified) {
            out.sendValue(modified);
            out.sendCompleted();
        });
    })
                             : Fresh::value(false);
    const auto localVideo = *local;
    return freshness.flatMap(rx::FlattenStrategy::latest, [this, url = *remote, productId, localVideo](bool modified) {
        if (modified) return downloadAndProcessPanorama(url, productId);
        if (auto frames = panoramicCachedImagesUrls(productId)) {
            ProductPanoramaDetails details;
            details.paths.imagesPath = std::move(*frames);
            details.isLoadedFromCache = true;
            return Producer::value(details);
        }
        return processPanorama(localVideo, productId, true);
    });
}

}  // namespace kartova
