#pragma once

#include "kartova/customization/push/DefaultCartPushNotificationsCustomizationLayer.hpp"
#include "kartova/slots/NotificationHandlerProtocol.hpp"
#include "kartova/slots/PushNotificationCustomizationProtocol.hpp"
#include "kartova/util/Notifiable.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The push of type "kartova.user.token.logout": the server revoked the user's token. Taking it
/// posts the whole push payload under the identifier.
class DefaultUserNotificationHandler : public Notifiable<Json>,
                                       public NotificationCenterHandlerProtocol,
                                       public NotificationHandlerProtocol {
public:
    explicit DefaultUserNotificationHandler(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier() const override { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    /// A local notification carrying the payload, without category.
    void fetchRequest(const Json& payload,
                      const std::function<void(notifications::NotificationRequest)>& completion) override;
    void handleUserNotification(const Json& payload) override;
    /// Takes a push whose type is exactly the identifier.
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;

private:
    std::string identifier_;
};

/// The pushes addressed to the signed-in user.
class UserNotificationsCustomizationProtocol : public NotificationHandlerHolderProtocol {
public:
    virtual std::shared_ptr<DefaultUserNotificationHandler> tokenLogout() const = 0;
};

class DefaultUserNotificationsCustomizationLayer : public UserNotificationsCustomizationProtocol {
public:
    DefaultUserNotificationsCustomizationLayer();

    std::shared_ptr<DefaultUserNotificationHandler> tokenLogout() const override { return tokenLogout_; }
    /// A handler set after the first dispatch is not asked until the list is set again.
    void setTokenLogout(std::shared_ptr<DefaultUserNotificationHandler> handler) { tokenLogout_ = std::move(handler); }

    NotificationHandlers handlers() override;
    void setHandlers(NotificationHandlers handlers) { handlers_ = std::move(handlers); }
    /// The user side registers no category of its own.
    virtual void addCategories() {}
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;

private:
    std::shared_ptr<DefaultUserNotificationHandler> tokenLogout_;
    std::optional<NotificationHandlers> handlers_;
};

/// Accepts pushes whose "type" begins with "kartova" and offers them to the cart layer, then
/// the user layer. Main thread only.
class DefaultPushNotificationCustomizationLayer : public PushNotificationCustomizationProtocol {
public:
    static constexpr const char* kType = "type";

    DefaultPushNotificationCustomizationLayer();

    std::shared_ptr<UserNotificationsCustomizationProtocol> userPushNotifications() const override {
        return userPushNotifications_;
    }
    std::shared_ptr<CartPushNotificationsCustomizationProtocol> cartPushNotifications() const override {
        return cartPushNotifications_;
    }

    NotificationHandlers handlers() override;
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;

private:
    std::shared_ptr<DefaultCartPushNotificationsCustomizationLayer> cartPushNotifications_;
    std::shared_ptr<DefaultUserNotificationsCustomizationLayer> userPushNotifications_;
    std::optional<NotificationHandlers> handlers_;
};

}  // namespace kartova
