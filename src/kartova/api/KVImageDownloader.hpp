#pragma once

#include "kartova/backend/KovaError.hpp"
#include "ui/core/UiForward.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kartova::rx {
template <class V, class E>
class SignalProducer;
}
namespace kartova {

class ImageMemoryCache;

/// Downloads one image by address, with a process-wide in-memory cache in front of the network.
/// Include "reactive/SignalProducer.hpp" to use the result.
class KVImageDownloader {
public:
    struct ImageDetails {
        std::shared_ptr<const ui::Image> image;  // never null; an animated picture's first frame
        bool isLoadedFromCache = false;
        /// Set when the body was a GIF of more than one frame.
        std::shared_ptr<const ui::AnimatedImage> animatedImage;
    };

    /// Limits of the shared cache: the pixels of a few hundred thumbnails, or fewer big images.
    static constexpr std::size_t kCacheCountLimit = 500;
    static constexpr std::size_t kCacheCostLimit = 64 * 1024 * 1024;

    /// With `useCache` and the address cached: a producer of the cached image (each start, at
    /// once). Otherwise a cold producer that GETs the address on each start; `maxSize` bounds
    /// the longer side in pixels, keeping proportions. Only http and https addresses and 2xx
    /// answers whose body is an image succeed (a GIF of several frames
    /// also gives its frames, unless `maxSize` shrinks it); every failure is KovaError::badServerResponse(),
    /// logged once. Downloaded values arrive on a background queue; disposing cancels the request.
    static rx::SignalProducer<ImageDetails, KovaError> downloadImage(const std::string& url,
                                                                     std::optional<int> maxSize, bool useCache);

    /// The shared cache, made on first use. Thread-safe.
    static ImageMemoryCache& cache();
};

}  // namespace kartova
