#include "kartova/carts/AvatarImageService.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/carts/AvatarImageUtility.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

namespace kartova {
namespace {

std::optional<std::int64_t> currentUserId() {
    const auto user = Manager::DBGetCurrentUser(false);
    return user ? std::optional<std::int64_t>(user->userID()) : std::nullopt;
}

}  // namespace

AvatarImage DefaultAvatarImageService::fetchUserAvatarImage() {
    const auto user = currentUserId();
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->avatarImage && shared_->owner == user) return shared_->avatarImage;
    }
    return AvatarImageUtility::userImageFromCache();
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAvatarImageService::updateUserAvatarImage(AvatarImage image) {
    const auto key = AvatarImageUtility::avatarKey();
    const auto cached = AvatarImageUtility::userImageFromCache();
    const auto user = currentUserId();
    unsigned generation = 0;
    AvatarImage shown;
    {
        std::lock_guard lock(shared_->mutex);
        // Another user's picture is not this one's to put back.
        if (shared_->owner == user) shown = shared_->avatarImage;
        shared_->previous = shown ? shown : cached;
        shared_->avatarImage = image;
        shared_->owner = user;
        generation = ++shared_->generation;
    }
    // Still the old address's entry: it shows the new picture until the upload answers.
    AvatarImageUtility::updateCurrentUserImageInCache(image);
    return AvatarImageUtility::uploadImage(image).flatMapError(
        [shared = shared_, generation, shown, cached, key](const KovaError& error) {
            std::lock_guard lock(shared->mutex);
            if (shared->generation == generation) {
                shared->avatarImage = shown;
                if (key) KVImageDownloader::cache().setObject(*key, cached);
            }
            return rx::SignalProducer<rx::Unit, KovaError>::error(error);
        });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAvatarImageService::deleteUserAvatarImage() {
    clearAvatarImageCache();
    return AvatarImageUtility::deleteImage();
}

AvatarImage DefaultAvatarImageService::previousAvatarImage() {
    const auto user = currentUserId();
    std::lock_guard lock(shared_->mutex);
    return shared_->owner == user ? shared_->previous : nullptr;
}

void DefaultAvatarImageService::clearAvatarImageCache() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->avatarImage = nullptr;
        ++shared_->generation;
    }
    AvatarImageUtility::updateCurrentUserImageInCache(nullptr);
}

AvatarImageServiceProtocol& AvatarImageService() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<AvatarImageServiceProtocol> service;
    };
    static Holder* const holder = [] {
        auto* made = new Holder;  // never destroyed
        foundation::registerSharedInstanceReset("kartova.AvatarImageService", [made] {
            std::lock_guard lock(made->mutex);
            made->service.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->service) holder->service = std::make_shared<DefaultAvatarImageService>();
    return *holder->service;
}

}  // namespace kartova
