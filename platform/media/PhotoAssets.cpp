#include "media/PhotoAssets.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "media/Authorization.hpp"
#include "ui/images/Image.hpp"
#include "ui/images/PictureSize.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <mutex>
#include <set>

namespace kartova::media {
namespace {

struct Library {
    std::mutex mutex;
    std::filesystem::path folder;
    std::set<std::string> limited;
    std::set<std::string> failing;
};

Library& library() {
    static Library* instance = [] {
        auto* made = new Library;
        foundation::registerSharedInstanceReset("media.PhotoAssets", [made] {
            std::lock_guard lock(made->mutex);
            made->folder.clear();
            made->limited.clear();
            made->failing.clear();
        });
        return made;
    }();
    return *instance;
}

AssetMediaType typeOf(const std::filesystem::path& file) {
    auto ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") return AssetMediaType::image;
    if (ext == ".mp4" || ext == ".mov" || ext == ".m4v") return AssetMediaType::video;
    return AssetMediaType::unknown;
}

double secondsSince1970(std::filesystem::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration<double>(system.time_since_epoch()).count();
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Through the stream buffer at once: a camera-sized photo a character at a time was slow.
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = std::move(read).str();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The start of a file, where a picture's header (and a JPEG's metadata before its size) is.
std::vector<std::uint8_t> readPictureHeader(const std::filesystem::path& path) {
    constexpr std::size_t kHeaderBytes = 1u << 20;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(kHeaderBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(in ? bytes.size() : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

/// Media of the folder the current access lets the application see, in no particular order.
std::vector<Asset> visibleAssets() {
    const auto status = PhotoLibrary::authorizationStatus();
    if (status != AuthorizationStatus::authorized && status != AuthorizationStatus::limited) return {};
    std::filesystem::path folder;
    std::set<std::string> limited;
    {
        auto& lib = library();
        std::lock_guard lock(lib.mutex);
        folder = lib.folder;
        limited = lib.limited;
    }
    std::vector<Asset> assets;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return assets;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const auto type = typeOf(entry.path());
        if (type == AssetMediaType::unknown) continue;
        const auto name = entry.path().filename().string();
        if (status == AuthorizationStatus::limited && !limited.contains(name)) continue;
        assets.push_back({name, type, secondsSince1970(entry.last_write_time(ec)), 0, 0, false, entry.path()});
    }
    return assets;
}

bool failing(const Asset& asset) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    return lib.failing.contains(asset.localIdentifier);
}

}  // namespace

void FetchResult::enumerateObjects(const std::function<void(const Asset&, std::size_t, bool&)>& block) const {
    bool stop = false;
    for (std::size_t i = 0; i < assets_.size() && !stop; ++i) block(assets_[i], i, stop);
}

void PhotoAssets::setLibraryFolder(std::filesystem::path folder) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.folder = std::move(folder);
}

void PhotoAssets::setLimitedSelection(std::vector<std::string> localIdentifiers) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.limited = {localIdentifiers.begin(), localIdentifiers.end()};
}

FetchResult PhotoAssets::fetchAssets(const FetchOptions& options) {
    auto assets = visibleAssets();
    if (!options.mediaTypes.empty()) {
        std::erase_if(assets, [&](const Asset& a) {
            return std::find(options.mediaTypes.begin(), options.mediaTypes.end(), a.mediaType) == options.mediaTypes.end();
        });
    }
    // Ties fall back to the identifier, so equal dates still give one order.
    std::sort(assets.begin(), assets.end(), [&](const Asset& l, const Asset& r) {
        if (options.sortsByCreationDate && l.creationDate != r.creationDate) {
            return options.creationDateAscending ? l.creationDate < r.creationDate : l.creationDate > r.creationDate;
        }
        return l.localIdentifier < r.localIdentifier;
    });
    if (options.fetchLimit > 0 && assets.size() > options.fetchLimit) assets.resize(options.fetchLimit);
    for (auto& asset : assets) {
        if (asset.mediaType == AssetMediaType::image) {
            // The header's size only: listing a library decodes none of its pictures.
            if (const auto size = ui::pictureSizeOf(readPictureHeader(asset.file))) {
                asset.pixelWidth = size->first;
                asset.pixelHeight = size->second;
            }
        } else if (auto video = FileVideoAsset::open(asset.file)) {
            const auto size = video->naturalSize();
            asset.pixelWidth = static_cast<int>(size.width);
            asset.pixelHeight = static_cast<int>(size.height);
        }
    }
    return FetchResult(std::move(assets));
}

FetchResult PhotoAssets::fetchAssets(AssetMediaType mediaType, FetchOptions options) {
    options.mediaTypes = {mediaType};
    return fetchAssets(options);
}

// --- ImageManager -------------------------------------------------------------------------

ImageManager& ImageManager::defaultManager() {
    static ImageManager instance;
    return instance;
}

void ImageManager::requestImageData(const Asset& asset,
                                    std::function<void(std::optional<std::vector<std::uint8_t>>)> handler) {
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([asset, handler = std::move(handler)] {
        std::optional<std::vector<std::uint8_t>> data;
        if (!failing(asset) && asset.mediaType == AssetMediaType::image) data = readFile(asset.file);
        dispatch::MainQueue::shared().async([handler, data = std::move(data)]() mutable { handler(std::move(data)); });
    });
}

void ImageManager::requestImage(const Asset& asset, ui::Size targetSize, ContentMode mode,
                                std::function<void(std::shared_ptr<ui::Image>)> handler) {
    requestImageData(asset, [targetSize, mode, handler = std::move(handler)](auto data) {
        std::shared_ptr<ui::Image> image = data ? ui::Image::decode(*data) : nullptr;
        if (image && targetSize.width > 0 && targetSize.height > 0) {
            const double sx = targetSize.width / image->pixelWidth();
            const double sy = targetSize.height / image->pixelHeight();
            const double s = mode == ContentMode::aspectFill ? std::max(sx, sy) : std::min(sx, sy);
            image = image->scaled({std::max(1.0, std::round(image->pixelWidth() * s)),
                                   std::max(1.0, std::round(image->pixelHeight() * s))}, 1);
        }
        handler(std::move(image));
    });
}

void ImageManager::requestAVAsset(const Asset& asset, std::function<void(std::shared_ptr<VideoAsset>)> handler) {
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([asset, handler = std::move(handler)] {
        std::shared_ptr<VideoAsset> video;
        if (!failing(asset) && asset.mediaType == AssetMediaType::video) video = FileVideoAsset::open(asset.file);
        dispatch::MainQueue::shared().async([handler, video = std::move(video)] { handler(video); });
    });
}

void ImageManager::failRequestsFor(std::string localIdentifier) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.failing.insert(std::move(localIdentifier));
}

void ImageManager::reset() {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.failing.clear();
}

}  // namespace kartova::media
