#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class KartovaUser;

/// The backend calls about the signed-in user's own record.
class ProfileAPILayerProtocol {
public:
    /// (success, the stored user, error), on the main queue.
    using Handler = std::function<void(bool, std::optional<KartovaUser>, std::optional<PlatformError>)>;

    virtual ~ProfileAPILayerProtocol() = default;

    /// The full profile with "profile", "active", "creditCards" and "addresses", stored as the
    /// current user.
    virtual void getUser(Handler handler) = 0;
    /// The named sections of the full profile, stored as the current user.
    virtual void getFullProfile(std::vector<std::string> dataRequired, Handler handler) = 0;
    /// Sends the user's profile and active selections (the current user when none is given).
    virtual void update(std::optional<KartovaUser> user, Handler handler) = 0;
    /// PATCH "profile" with {"active": params}; completes once the answered user is stored.
    virtual rx::SignalProducer<rx::Unit, KovaError> updateActiveFields(Json params) = 0;
    /// PATCH "profile" with `params` as the body; completes once the answered user is stored.
    virtual rx::SignalProducer<rx::Unit, KovaError> updatePartially(Json params) = 0;
    /// POST "profile/avatar" with the picture, 512 pixels wide, as base64 PNG under "avatar";
    /// stores the answered address as the current user's avatar and sends it.
    virtual rx::SignalProducer<std::string, KovaError> updateUserAvatar(std::shared_ptr<const ui::Image> image) = 0;
    /// DELETE "profile/avatar"; completes without a value once the stored avatar is cleared.
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteUserAvatar() = 0;
};

}  // namespace kartova
