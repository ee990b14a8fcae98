#pragma once

#include "media/VideoAsset.hpp"
#include "ui/core/Geometry.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::media {

enum class AssetMediaType { unknown = 0, image = 1, video = 2, audio = 3 };

/// One medium of the photo library.
struct Asset {
    std::string localIdentifier;
    AssetMediaType mediaType = AssetMediaType::unknown;
    /// Seconds since 1970.
    double creationDate = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool representsBurst = false;
    std::filesystem::path file;

    friend bool operator==(const Asset& l, const Asset& r) { return l.localIdentifier == r.localIdentifier; }
};

/// What a fetch asks for: media types (none: every type), order by creation date and a limit
/// (0: none).
struct FetchOptions {
    std::vector<AssetMediaType> mediaTypes;
    bool creationDateAscending = false;
    bool sortsByCreationDate = true;
    std::size_t fetchLimit = 0;
    bool wantsIncrementalChangeDetails = true;
};

class FetchResult {
public:
    FetchResult() = default;
    explicit FetchResult(std::vector<Asset> assets) : assets_(std::move(assets)) {}

    std::size_t count() const { return assets_.size(); }
    const Asset& objectAt(std::size_t index) const { return assets_.at(index); }
    const std::vector<Asset>& objects() const { return assets_; }
    void enumerateObjects(const std::function<void(const Asset&, std::size_t index, bool& stop)>& block) const;

private:
    std::vector<Asset> assets_;
};

/// The device's photo library, read from a folder: every picture (.jpg, .jpeg, .png) and video
/// (.mp4, .mov, .m4v) in it is a medium whose identifier is its file name and whose creation
/// date is the file's modification time. Access follows PhotoLibrary's authorisation: nothing
/// without it, and only the shopper's chosen media with limited access.
class PhotoAssets {
public:
    static void setLibraryFolder(std::filesystem::path folder);
    /// The media a limited grant lets the application see.
    static void setLimitedSelection(std::vector<std::string> localIdentifiers);

    static FetchResult fetchAssets(const FetchOptions& options);
    static FetchResult fetchAssets(AssetMediaType mediaType, FetchOptions options);
};

/// Loads the data behind library media. Answers come on the main queue.
class ImageManager {
public:
    enum class ContentMode { aspectFit, aspectFill };

    static ImageManager& defaultManager();

    /// The file's bytes, or nullopt when it cannot be read (or is scripted to fail).
    void requestImageData(const Asset& asset, std::function<void(std::optional<std::vector<std::uint8_t>>)> handler);
    /// The picture scaled to fill or fit `targetSize` pixels (zero: as stored); nullptr when it
    /// does not decode.
    void requestImage(const Asset& asset, ui::Size targetSize, ContentMode mode,
                      std::function<void(std::shared_ptr<ui::Image>)> handler);
    /// The video of a video medium; nullptr for another medium or an unreadable file.
    void requestAVAsset(const Asset& asset, std::function<void(std::shared_ptr<VideoAsset>)> handler);

    /// Requests for this medium answer without data (tests).
    void failRequestsFor(std::string localIdentifier);
    void reset();
};

}  // namespace kartova::media
