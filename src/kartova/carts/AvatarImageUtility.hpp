#pragma once

#include "kartova/carts/AvatarImageService.hpp"

#include <optional>
#include <string>

namespace kartova {

/// The avatar's upload and removal through the profile API layer, and its entry in the image
/// downloader's shared cache, keyed by the current user's avatar address.
class AvatarImageUtility {
public:
    AvatarImageUtility() = delete;

    /// Uploads, then caches the picture under the answered address; sends one empty value.
    static rx::SignalProducer<rx::Unit, KovaError> uploadImage(AvatarImage image);
    static rx::SignalProducer<rx::Unit, KovaError> deleteImage();
    /// When started: caches the picture under `url` when it is an absolute address; then one
    /// empty value.
    static rx::SignalProducer<rx::Unit, KovaError> updateImageCache(std::string url, AvatarImage image);
    /// Stores (or with none removes) the entry of the current avatar address; nothing without one.
    static void updateCurrentUserImageInCache(AvatarImage image);
    static AvatarImage userImageFromCache();

    /// The cache key: the current user's avatar address when it is an absolute address.
    static std::optional<std::string> avatarKey();
};

}  // namespace kartova
