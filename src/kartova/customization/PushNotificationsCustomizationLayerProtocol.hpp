#pragma once

#include "foundation/Json.hpp"
#include "kartova/util/Notifiable.hpp"

#include <memory>
#include <string>

namespace kartova {

/// The push of type "kartova.user.token.logout": the server revoked the user's token. Handling
/// it posts the push payload under this identifier.
class TokenLogoutPushHandler : public Notifiable<Json> {
public:
    std::string identifier() const override { return "kartova.user.token.logout"; }
};

/// The pushes addressed to the signed-in user.
struct UserPushNotifications {
    TokenLogoutPushHandler tokenLogout;
};

/// The push-notification slot of the customization layer. Only what the session handling reads
/// is declared so far; the push dispatch adds the rest.
class PushNotificationsCustomizationLayerProtocol {
public:
    virtual ~PushNotificationsCustomizationLayerProtocol() = default;
    virtual const UserPushNotifications& userPushNotifications() const = 0;
};

class DefaultPushNotificationsCustomizationLayer : public PushNotificationsCustomizationLayerProtocol {
public:
    const UserPushNotifications& userPushNotifications() const override { return user_; }

private:
    UserPushNotifications user_;
};

}  // namespace kartova
