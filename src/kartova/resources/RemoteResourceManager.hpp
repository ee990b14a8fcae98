#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova {

/// The memory cache of looked-up colours, fonts and images, keyed by key path. Emptied at every
/// theme switch (and images at every language switch). Thread-safe.
class ResourceMemoryCache {
public:
    using Value = std::variant<ui::Color, ui::Font, std::shared_ptr<const ui::Image>>;

    std::optional<ui::Color> color(std::string_view key) const;
    std::optional<ui::Font> font(std::string_view key) const;
    std::shared_ptr<const ui::Image> image(std::string_view key) const;
    void set(std::string key, Value value);
    void removeAllObjects();
    /// Drops the images only (their language variant may change).
    void removeAllImages();
    std::size_t count() const;

    struct State;
    ResourceMemoryCache();
    ~ResourceMemoryCache();
    ResourceMemoryCache(const ResourceMemoryCache&) = delete;
    ResourceMemoryCache& operator=(const ResourceMemoryCache&) = delete;

private:
    std::unique_ptr<State> state_;
};

/// The remote images, fonts and PDF drawables the themes name: fetched from the resources
/// server, kept on disk under <documents>/Resources named by a stable hash of the address, and
/// fonts registered with the text renderer. Only addresses under the configured resources base
/// address are fetched. Completions of downloads arrive on the main queue.
class RemoteResourceManager {
public:
    RemoteResourceManager() = delete;

    static ResourceMemoryCache& cacheManager();

    /// Makes sure the resource is on disk (and a font registered). A cached file that no longer
    /// decodes is deleted and fetched again. `completion` is called once.
    static void cacheDataFrom(const std::string& urlString, std::function<void(bool)> completion);
    /// Writes the bytes under the address's cache name, through a temporary file and a rename.
    static void setCacheFor(std::string_view key, std::string_view data);
    static std::optional<std::string> getCachedData(std::string_view url);
    /// The picture decoded when cacheDataFrom fetched the address, once (its first look-up then
    /// needs no decoding); null when there is none.
    static std::shared_ptr<const ui::Image> takeDecodedDownload(std::string_view url);
    /// Page 1 of a PDF at its media box size and the screen's scale; null when no PDF.
    static std::shared_ptr<ui::Image> getUIImageFromPDF(std::string_view data);
    /// An image or a PDF drawable from a 2xx answer; nothing is stored.
    static void downloadImage(const std::string& url,
                              std::function<void(bool, std::shared_ptr<const ui::Image>)> completion);
    /// Registers the font of a 2xx answer; (false, none) otherwise.
    static void downloadFont(const std::string& url, std::function<void(bool, std::optional<std::string>)> completion);

    /// <documents>/Resources, created when missing; none when it cannot be made.
    static std::optional<std::filesystem::path> resourcesFolder();
    /// Removes one cache file; names that are not cache file names are refused.
    static void removeCacheFor(std::string_view filename);
    /// Removes every cache file; other entries of the folder (panorama videos) stay.
    static void removeAllCachedFiles();

    /// The cache file name of an address: the decimal text of a stable signed 64-bit hash.
    static std::string cacheFileName(std::string_view url);
    /// Whether a name is one this cache writes.
    static bool isCacheFileName(std::string_view name);
    /// Whether an address lies under the configured resources base address.
    static bool isResourceAddress(std::string_view url);
};

}  // namespace kartova
