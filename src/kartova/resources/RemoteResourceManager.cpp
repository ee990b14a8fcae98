#include "kartova/resources/RemoteResourceManager.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/FileContents.hpp"
#include "net/Session.hpp"
#include "render/FontRegistry.hpp"
#include "render/PdfImage.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>

namespace kartova {

namespace fs = std::filesystem;

struct ResourceMemoryCache::State {
    mutable std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
};

namespace {

template <class T>
std::optional<T> cached(const std::map<std::string, ResourceMemoryCache::Value, std::less<>>& values,
                        std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    if (const auto* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

std::span<const std::uint8_t> bytesOf(std::string_view data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

net::Session& preloadManager() {
    static net::Session session([] {
        net::SessionConfiguration configuration;
        configuration.cacheMemoryCapacity = 0;
        return configuration;
    }());
    return session;
}

net::Session& manager() {
    static net::Session session([] {
        net::SessionConfiguration configuration;
        configuration.cacheMemoryCapacity = 0;
        return configuration;
    }());
    return session;
}

net::Request getRequest(const std::string& url) {
    net::Request request(net::HttpMethod::get, url);
    request.cachePolicy = net::CachePolicy::reloadIgnoringLocalCacheData;
    request.timeout = 60;
    return request;
}

bool isSuccess(const net::Response& response) {
    return !response.error && response.statusCode >= 200 && response.statusCode <= 299;
}

bool decodes(std::string_view data) { return ui::Image::decode(bytesOf(data)) != nullptr; }

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Whether a PNG is still the file that was written: its chunks whole up to the image's end
// chunk, each with its checksum right. Nothing is inflated.
bool pngChunksIntact(std::string_view data) {
    if (!data.starts_with(kPngSignature)) return false;
    std::size_t at = kPngSignature.size();
    bool first = true;
    while (data.size() - at >= 12) {
        const std::uint32_t length = bigEndian32(data, at);
        if (length > data.size() - at - 12) return false;
        const auto typeAndBody = data.substr(at + 4, 4 + static_cast<std::size_t>(length));
        const auto crc = ::crc32(0L, reinterpret_cast<const Bytef*>(typeAndBody.data()), static_cast<uInt>(typeAndBody.size()));
        if (crc != bigEndian32(data, at + 8 + length)) return false;
        const auto type = typeAndBody.substr(0, 4);
        if (first && type != "IHDR") return false;
        first = false;
        at += 12 + static_cast<std::size_t>(length);
        if (type == "IEND") return true;
    }
    return false;
}

// A cached copy was decoded before it was written, and is written whole (through a rename): a
// PNG's checksums tell whether it is still that copy, without decoding its pixels again on the
// main queue each time a theme loads. Other kinds are decoded.
bool cachedCopyIntact(std::string_view data) {
    if (data.starts_with(kPngSignature)) return pngChunksIntact(data);
    return decodes(data);
}

// Pictures decoded as they were fetched, kept for their first look-up so that it needs no second
// decode on the main queue (a full-screen banner takes more than a frame). By cache file name;
// past the budget a picture is decoded again from its file when it is looked up.
struct DecodedDownloads {
    static constexpr std::size_t kBudgetBytes = 48u << 20;
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ui::Image>, std::less<>> images;
    std::size_t bytes = 0;

    static std::size_t sizeOf(const ui::Image& image) { return image.pixels().size(); }
    void keep(std::string name, std::shared_ptr<const ui::Image> image) {
        std::lock_guard lock(mutex);
        drop(name);
        if (bytes + sizeOf(*image) > kBudgetBytes) return;
        bytes += sizeOf(*image);
        images.emplace(std::move(name), std::move(image));
    }
    std::shared_ptr<const ui::Image> take(std::string_view name) {
        std::lock_guard lock(mutex);
        const auto found = images.find(name);
        if (found == images.end()) return nullptr;
        auto image = std::move(found->second);
        bytes -= sizeOf(*image);
        images.erase(found);
        return image;
    }
    // Under mutex.
    void drop(std::string_view name) {
        if (const auto found = images.find(name); found != images.end()) {
            bytes -= sizeOf(*found->second);
            images.erase(found);
        }
    }
    void forget(std::string_view name) {
        std::lock_guard lock(mutex);
        drop(name);
    }
    void clear() {
        std::lock_guard lock(mutex);
        images.clear();
        bytes = 0;
    }
};

DecodedDownloads& decodedDownloads() {
    static DecodedDownloads& downloads = []() -> DecodedDownloads& {
        static DecodedDownloads made;
        foundation::registerSharedInstanceReset("kartova.RemoteResourceManager.decodedDownloads", [] { made.clear(); });
        return made;
    }();
    return downloads;
}

void removeCacheFile(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) resourceLog(error.message());
}

}  // namespace

ResourceMemoryCache::ResourceMemoryCache() : state_(std::make_unique<State>()) {}
ResourceMemoryCache::~ResourceMemoryCache() = default;

std::optional<ui::Color> ResourceMemoryCache::color(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    return cached<ui::Color>(state_->values, key);
}

std::optional<ui::Font> ResourceMemoryCache::font(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    return cached<ui::Font>(state_->values, key);
}

std::shared_ptr<const ui::Image> ResourceMemoryCache::image(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    return cached<std::shared_ptr<const ui::Image>>(state_->values, key).value_or(nullptr);
}

void ResourceMemoryCache::set(std::string key, Value value) {
    std::lock_guard lock(state_->mutex);
    state_->values.insert_or_assign(std::move(key), std::move(value));
}

void ResourceMemoryCache::removeAllObjects() {
    std::lock_guard lock(state_->mutex);
    state_->values.clear();
}

void ResourceMemoryCache::removeAllImages() {
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->values, [](const auto& item) {
        return std::holds_alternative<std::shared_ptr<const ui::Image>>(item.second);
    });
}

std::size_t ResourceMemoryCache::count() const {
    std::lock_guard lock(state_->mutex);
    return state_->values.size();
}

ResourceMemoryCache& RemoteResourceManager::cacheManager() {
    static ResourceMemoryCache cache;
    return cache;
}

std::string RemoteResourceManager::cacheFileName(std::string_view url) {
    // FNV-1a: the same text gives the same name in every run.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return std::to_string(static_cast<std::int64_t>(hash));
}

bool RemoteResourceManager::isCacheFileName(std::string_view name) {
    if (!name.empty() && name.front() == '-') name.remove_prefix(1);
    if (name.empty() || name.size() > 19) return false;
    return name.find_first_not_of("0123456789") == std::string_view::npos;
}

bool RemoteResourceManager::isResourceAddress(std::string_view url) {
    const std::string configured = ExtractedLogic::currentEnvironment().resourcesBaseURL;
    std::string_view base = configured;
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    if (base.empty() || url.size() <= base.size() + 1 || !url.starts_with(base) || url[base.size()] != '/') {
        return false;
    }
    const auto path = url.substr(base.size());
    const auto end = path.find_first_of("?#");
    const auto plain = path.substr(0, end);
    return plain.find("/../") == std::string_view::npos && !plain.ends_with("/..") &&
           plain.find("/./") == std::string_view::npos && plain.find('\\') == std::string_view::npos &&
           plain.find("%2e%2e") == std::string_view::npos && plain.find("%2E%2E") == std::string_view::npos;
}

std::optional<fs::path> RemoteResourceManager::resourcesFolder() {
    const auto documents = foundation::FileLocations::documents();
    if (documents.empty()) return std::nullopt;
    const auto folder = documents / "Resources";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return std::nullopt;
    return folder;
}

void RemoteResourceManager::setCacheFor(std::string_view key, std::string_view data) {
    const auto folder = resourcesFolder();
    if (!folder) return;
    decodedDownloads().forget(cacheFileName(key));  // the picture kept decoded is no longer the file's
    if (const auto error = foundation::writeFileAtomically(*folder / cacheFileName(key), data)) {
        resourceLog(error.message());
    }
}

std::optional<std::string> RemoteResourceManager::getCachedData(std::string_view url) {
    const auto folder = resourcesFolder();
    if (!folder) return std::nullopt;
    std::string bytes;
    if (readFileContents(*folder / cacheFileName(url), bytes)) return std::nullopt;
    return bytes;
}

std::shared_ptr<const ui::Image> RemoteResourceManager::takeDecodedDownload(std::string_view url) {
    return decodedDownloads().take(cacheFileName(url));
}

std::shared_ptr<ui::Image> RemoteResourceManager::getUIImageFromPDF(std::string_view data) {
    return render::imageFromPdfData(bytesOf(data), std::nullopt, ui::Screen::main().scale());
}

namespace {

// Fetches the resource and keeps it on disk (a font registered, a drawable as a picture).
void fetchAndCache(const std::string& urlString, RMUtilities::ResourceType type, std::function<void(bool)> completion) {
    preloadManager().dataTask(getRequest(urlString), [urlString, type, completion = std::move(completion)](
                                                         const net::Response& response) {
        if (response.statusCode != 200 || response.error || response.body.empty()) {
            resourceLog(
                "❌❌❌ Listed Remote Resource Failed To Download (This will prevent startup on Production): " +
                urlString);
            completion(false);
            return;
        }
        switch (type) {
            case RMUtilities::ResourceType::image: {
                // Decoded and written on the shared pool: a full-screen picture takes the decoder
                // more than a frame. The answer comes back on the main queue. Decoded at the
                // screen's scale, the picture is shown without another copy of its pixels.
                const auto folder = RemoteResourceManager::resourcesFolder();
                const double scale = ui::Screen::main().scale();
                dispatch::DispatchQueue::global(dispatch::QoS::utility)
                    .async([urlString, folder, scale, body = response.body, completion]() mutable {
                        std::shared_ptr<const ui::Image> image = ui::Image::decode(bytesOf(body), scale);
                        std::error_code written;
                        if (image && folder) {
                            written = foundation::writeFileAtomically(
                                *folder / RemoteResourceManager::cacheFileName(urlString), body);
                        }
                        dispatch::MainQueue::shared().async([urlString, image = std::move(image), written,
                                                             completion = std::move(completion)] {
                            if (!image) {
                                resourceLog("❌❌❌ Listed Remote Resource Failed To Download (This will prevent "
                                            "startup on Production): " + urlString);
                                completion(false);
                                return;
                            }
                            if (written) resourceLog(written.message());
                            else decodedDownloads().keep(RemoteResourceManager::cacheFileName(urlString), image);
                            completion(true);
                        });
                    });
                return;
            }
            case RMUtilities::ResourceType::font: {
                // Both copies of the font (the registry's and the cache's) are written on the
                // shared pool: each waits for the disk. Only the registration, which Pango reads,
                // is the main thread's; the answer comes once the cache's copy is there.
                const auto folder = RemoteResourceManager::resourcesFolder();
                dispatch::DispatchQueue::global(dispatch::QoS::utility)
                    .async([urlString, folder, body = response.body, completion]() mutable {
                        render::FontRegistry::shared().storeFontData(bytesOf(body));
                        dispatch::MainQueue::shared().async([urlString, folder, body = std::move(body),
                                                             completion = std::move(completion)]() mutable {
                            if (!ThemeManager::registerFont(bytesOf(body))) {
                                completion(false);
                                return;
                            }
                            if (!folder) {
                                completion(true);
                                return;
                            }
                            decodedDownloads().forget(RemoteResourceManager::cacheFileName(urlString));
                            dispatch::DispatchQueue::global(dispatch::QoS::utility)
                                .async([urlString, folder, body = std::move(body), completion = std::move(completion)] {
                                    const auto written = foundation::writeFileAtomically(
                                        *folder / RemoteResourceManager::cacheFileName(urlString), body);
                                    dispatch::MainQueue::shared().async([written, completion] {
                                        if (written) resourceLog(written.message());
                                        completion(true);
                                    });
                                });
                        });
                    });
                return;
            }
            case RMUtilities::ResourceType::drawable: {
                const auto image = RemoteResourceManager::getUIImageFromPDF(response.body);
                const auto png = image ? image->pngData() : std::vector<std::uint8_t>{};
                if (png.empty()) {
                    completion(false);
                    return;
                }
                RemoteResourceManager::setCacheFor(
                    urlString, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
                completion(true);
                return;
            }
        }
    });
}

}  // namespace

void RemoteResourceManager::cacheDataFrom(const std::string& urlString, std::function<void(bool)> completion) {
    const auto type = RMUtilities::resourceType(urlString);
    if (!type || !isResourceAddress(urlString)) {
        resourceLog("Couldn't download and cache url: " + urlString);
        completion(false);
        return;
    }
    if (auto data = getCachedData(urlString)) {
        if (*type == RMUtilities::ResourceType::font) {
            // Each font is registered in a main-queue turn of its own: a launch registers every
            // listed font, and all of them in the turn that lists them took more than a frame.
            dispatch::MainQueue::shared().async(
                [urlString, data = std::move(*data), completion = std::move(completion)]() mutable {
                    if (ThemeManager::registerFont(bytesOf(data))) {
                        completion(true);
                        return;
                    }
                    if (const auto folder = resourcesFolder()) removeCacheFile(*folder / cacheFileName(urlString));
                    fetchAndCache(urlString, RMUtilities::ResourceType::font, std::move(completion));
                });
            return;
        }
        if (cachedCopyIntact(*data)) {
            completion(true);
            return;
        }
        // A damaged copy: fetch it again.
        if (const auto folder = resourcesFolder()) removeCacheFile(*folder / cacheFileName(urlString));
    }
    fetchAndCache(urlString, *type, std::move(completion));
}

void RemoteResourceManager::downloadImage(const std::string& url,
                                          std::function<void(bool, std::shared_ptr<const ui::Image>)> completion) {
    if (!isResourceAddress(url)) {
        resourceLog("Couldn't download Image: " + url);
        if (completion) completion(false, nullptr);
        return;
    }
    manager().dataTask(getRequest(url), [url, completion = std::move(completion)](const net::Response& response) {
        std::shared_ptr<const ui::Image> image;
        if (isSuccess(response) && !response.body.empty()) {
            image = ui::Image::decode(bytesOf(response.body), ui::Screen::main().scale());
            if (!image) image = getUIImageFromPDF(response.body);
        }
        if (!image) {
            if (completion) completion(false, nullptr);
            resourceLog("Couldn't download Image: " + url);
            return;
        }
        if (completion) completion(true, std::move(image));
    });
}

void RemoteResourceManager::downloadFont(const std::string& url,
                                         std::function<void(bool, std::optional<std::string>)> completion) {
    if (!isResourceAddress(url)) {
        resourceLog("Couldn't download Font: " + url);
        if (completion) completion(false, std::nullopt);
        return;
    }
    manager().dataTask(getRequest(url), [url, completion = std::move(completion)](const net::Response& response) {
        if (!isSuccess(response) || response.body.empty()) {
            resourceLog("Couldn't download Font: " + url);
            if (completion) completion(false, std::nullopt);
            return;
        }
        ThemeManager::registerFont(bytesOf(response.body), completion);
    });
}

void RemoteResourceManager::removeCacheFor(std::string_view filename) {
    const auto folder = resourcesFolder();
    if (!folder) return;
    if (!isCacheFileName(filename)) {
        resourceLog("Refused to remove " + std::string(filename) + ": not a cache file");
        return;
    }
    decodedDownloads().forget(filename);
    std::error_code error;
    if (!fs::remove(*folder / std::string(filename), error) || error) {
        resourceLog(error ? error.message() : std::string(filename) + " doesn't exist");
    }
}

void RemoteResourceManager::removeAllCachedFiles() {
    decodedDownloads().clear();
    const auto folder = resourcesFolder();
    if (!folder) return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(*folder, error)) {
        if (!entry.is_regular_file(error) || !isCacheFileName(entry.path().filename().string())) continue;
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
    }
}

}  // namespace kartova
