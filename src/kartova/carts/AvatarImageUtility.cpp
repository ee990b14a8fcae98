#include "kartova/carts/AvatarImageUtility.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"

namespace kartova {
namespace {

bool isAbsoluteAddress(const std::string& text) {
    return !urlOrigin(text).empty() && text.find_first_of(" \t\r\n") == std::string::npos;
}

std::shared_ptr<ProfileAPILayerProtocol> profileLayer() {
    const auto api = ActiveSlots::apiCustomizationLayer();
    return api ? api->profileAPILayer() : nullptr;
}

KovaError noProfileLayer() { return KovaError(std::nullopt, "No profile API layer is installed", -1); }

}  // namespace

std::optional<std::string> AvatarImageUtility::avatarKey() {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto profile = user ? user->profile() : std::nullopt;
    const auto avatar = profile ? profile->avatar() : std::nullopt;
    if (!avatar || !isAbsoluteAddress(*avatar)) return std::nullopt;
    return *avatar;
}

void AvatarImageUtility::updateCurrentUserImageInCache(AvatarImage image) {
    if (const auto key = avatarKey()) KVImageDownloader::cache().setObject(*key, std::move(image));
}

AvatarImage AvatarImageUtility::userImageFromCache() {
    const auto key = avatarKey();
    return key ? KVImageDownloader::cache().object(*key) : nullptr;
}

rx::SignalProducer<rx::Unit, KovaError> AvatarImageUtility::updateImageCache(std::string url, AvatarImage image) {
    return rx::SignalProducer<rx::Unit, KovaError>(
        [url = std::move(url), image = std::move(image)](const auto& observer, const auto&) {
            if (isAbsoluteAddress(url)) KVImageDownloader::cache().setObject(url, image);
            observer.sendValue(rx::Unit{});
            observer.sendCompleted();
        });
}

rx::SignalProducer<rx::Unit, KovaError> AvatarImageUtility::uploadImage(AvatarImage image) {
    const auto layer = profileLayer();
    if (!layer) return rx::SignalProducer<rx::Unit, KovaError>::error(noProfileLayer());
    return layer->updateUserAvatar(image).flatMap(
        rx::FlattenStrategy::latest, [image](const std::string& url) { return updateImageCache(url, image); });
}

rx::SignalProducer<rx::Unit, KovaError> AvatarImageUtility::deleteImage() {
    const auto layer = profileLayer();
    if (!layer) return rx::SignalProducer<rx::Unit, KovaError>::error(noProfileLayer());
    return layer->deleteUserAvatar();
}

}  // namespace kartova
