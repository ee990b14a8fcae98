#include "kartova/api/KVImageDownloader.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Session.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/images/AnimatedImage.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>

namespace kartova {

namespace {

using ImagePtr = std::shared_ptr<const ui::Image>;
using Download = rx::SignalProducer<KVImageDownloader::ImageDetails, KovaError>;

// One session for every download: the default configuration, no adapters of the API layer.
struct Shared {
    std::mutex mutex;
    std::shared_ptr<net::Session> session;
    std::unique_ptr<ImageMemoryCache> cache;
};

Shared& shared() {
    static Shared* instance = [] {
        auto* s = new Shared;  // never destroyed: background completions may still reach it at exit
        foundation::registerSharedInstanceReset("kartova.KVImageDownloader", [s] {
            std::lock_guard lock(s->mutex);
            s->session.reset();
            if (s->cache) s->cache->removeAll();
        });
        return s;
    }();
    return *instance;
}

std::shared_ptr<net::Session> session() {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    if (!s.session) s.session = std::make_shared<net::Session>();
    return s.session;
}

bool isHttpUrl(const std::string& url) {
    auto startsWithNoCase = [&url](std::string_view prefix) {
        return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWithNoCase("http://") || startsWithNoCase("https://");
}

std::string describe(const KovaError& error) {
    return "KovaError(title: " + (error.title ? Utilities::debugDescriptionOfText(*error.title) : std::string("nil")) +
           ", message: " + Utilities::debugDescriptionOfText(error.message) + ", code: " + std::to_string(error.code) +
           ")";
}

void fail(const rx::Observer<KVImageDownloader::ImageDetails, KovaError>& out, const std::string& url) {
    const auto error = KovaError::badServerResponse();
    Utilities::writeLogLine("Error during downloading an image | Url: " + url + " | Error: " + describe(error));
    out.sendFailed(error);
}

using AnimatedPtr = std::shared_ptr<const ui::AnimatedImage>;

struct Decoded {
    ImagePtr image;
    AnimatedPtr animated;
};

// The decoded body, its longer side brought down to `maxSize` pixels when it is larger (a
// shrunk animated picture keeps only its first frame).
Decoded decode(const std::string& body, std::optional<int> maxSize) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    Decoded out;
    if (ui::AnimatedImage::isGif(bytes)) {
        if (auto frames = ui::AnimatedImage::decodeGif(bytes)) {
            out.image = frames->posterImage();
            if (frames->frameCount() > 1) out.animated = std::move(frames);
        }
    }
    // A GIF too large to animate still shows its first frame.
    if (!out.image) {
        out.image = ui::Image::decode(bytes);
    }
    if (!out.image || !maxSize) return out;
    if (*maxSize < 1) return {};
    const int longer = std::max(out.image->pixelWidth(), out.image->pixelHeight());
    if (longer <= *maxSize) return out;
    const double factor = static_cast<double>(*maxSize) / longer;
    const double width = std::max(1.0, std::round(out.image->pixelWidth() * factor));
    const double height = std::max(1.0, std::round(out.image->pixelHeight() * factor));
    return {out.image->scaled({width, height}, 1), nullptr};
}

}  // namespace

ImageMemoryCache& KVImageDownloader::cache() {
    auto& s = shared();
    std::lock_guard lock(s.mutex);
    if (!s.cache) s.cache = std::make_unique<ImageMemoryCache>(kCacheCountLimit, kCacheCostLimit);
    return *s.cache;
}

rx::SignalProducer<KVImageDownloader::ImageDetails, KovaError> KVImageDownloader::downloadImage(
    const std::string& url, std::optional<int> maxSize, bool useCache) {
    if (useCache) {
        if (ImagePtr cached = cache().object(url)) {
            return Download::value(ImageDetails{std::move(cached), true, cache().animatedObject(url)});
        }
    }
    return Download([url, maxSize](const rx::Observer<ImageDetails, KovaError>& out, const rx::Lifetime& lifetime) {
        if (!isHttpUrl(url)) {
            fail(out, url);
            return;
        }
        net::Request request(net::HttpMethod::get, url);
        auto task = session()->dataTask(
            std::move(request),
            [out, url, maxSize, lifetime](const net::Response& response) {
                if (lifetime.hasEnded()) return;  // disposed: nothing more for this subscriber
                const bool accepted = response.succeeded() && response.statusCode >= 200 && response.statusCode <= 299;
                Decoded decoded = accepted ? decode(response.body, maxSize) : Decoded{};
                if (!decoded.image) {
                    fail(out, url);
                    return;
                }
                cache().setObject(url, decoded.image, decoded.animated);
                out.sendValue(ImageDetails{std::move(decoded.image), false, std::move(decoded.animated)});
                out.sendCompleted();
            },
            net::CallbackQueue(dispatch::DispatchQueue::global(dispatch::QoS::defaultLevel)));
        std::weak_ptr<net::DataTask> weakTask = task;
        lifetime.observeEnded([weakTask] {
            if (auto running = weakTask.lock()) running->cancel();
        });
    });
}

}  // namespace kartova
