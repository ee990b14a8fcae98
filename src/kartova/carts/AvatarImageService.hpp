#pragma once

#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace kartova {

using AvatarImage = std::shared_ptr<const ui::Image>;

/// The current user's profile picture: the one she set during this run, else the image cache's
/// entry for the profile's avatar address. Used on the main thread.
class AvatarImageServiceProtocol {
public:
    virtual ~AvatarImageServiceProtocol() = default;

    virtual AvatarImage fetchUserAvatarImage() = 0;
    /// Shows the new picture at once; the returned producer uploads it when started.
    virtual rx::SignalProducer<rx::Unit, KovaError> updateUserAvatarImage(AvatarImage image) = 0;
    /// Removes the picture at once; the returned producer deletes it at the server when started.
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteUserAvatarImage() = 0;
    virtual AvatarImage previousAvatarImage() = 0;
    /// Forgets the picture locally; nothing is sent.
    virtual void clearAvatarImageCache() = 0;
};

class DefaultAvatarImageService : public AvatarImageServiceProtocol {
public:
    AvatarImage fetchUserAvatarImage() override;
    /// A failed upload puts back the picture shown before, in memory and in the cache.
    rx::SignalProducer<rx::Unit, KovaError> updateUserAvatarImage(AvatarImage image) override;
    rx::SignalProducer<rx::Unit, KovaError> deleteUserAvatarImage() override;
    /// The picture shown before the last update, which a failed upload restores.
    AvatarImage previousAvatarImage() override;
    void clearAvatarImageCache() override;

private:
    struct Shared {
        std::mutex mutex;  // a failed upload is undone on the HTTP client's queue
        AvatarImage avatarImage;
        AvatarImage previous;
        // The user the two pictures were set for: another shopper signed in on the device later,
        // however the first one left, never sees them.
        std::optional<std::int64_t> owner;
        // Bumped by every change, so an old upload's failure does not undo a newer change.
        unsigned generation = 0;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

/// The process-wide avatar service, made on first use (tests reset it).
AvatarImageServiceProtocol& AvatarImageService();

}  // namespace kartova
