#pragma once

#include "foundation/Json.hpp"
#include "kartova/api/KovaError.hpp"
#include "kartova/api/PlatformError.hpp"
#include "reactive/SignalProducer.hpp"

#include <functional>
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
};

}  // namespace kartova
