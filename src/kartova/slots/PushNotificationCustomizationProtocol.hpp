#pragma once

#include "kartova/slots/CartPushContainer.hpp"
#include "kartova/slots/NotificationHandlerProtocol.hpp"
#include "kartova/util/Notifiable.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kartova {

/// A shared-basket push handler as its listeners see it: it announces each decoded push it
/// takes under its identifier.
class CartPushHandlerProtocol : public Notifiable<CartPushContainer>,
                                public NotificationCenterHandlerProtocol,
                                public NotificationHandlerProtocol {};

/// The banner text of a product-changed push, and how many leading characters name the action.
class ProductChangedNotificationMessage {
public:
    struct Message {
        std::string text;
        std::int64_t count = 0;
        bool operator==(const Message&) const = default;
    };
    virtual ~ProductChangedNotificationMessage() = default;
    virtual Message message(const CartPushContainer& container) const = 0;
};

/// The product-changed handler, which also words the push's banner.
class CartProductChangedHandlerProtocol : public virtual CartPushHandlerProtocol,
                                          public ProductChangedNotificationMessage {};

/// The shared-basket side of the push chain: one handler per event.
class CartPushNotificationsCustomizationProtocol : public NotificationHandlerHolderProtocol {
public:
    virtual std::shared_ptr<CartPushHandlerProtocol> userAdded() const = 0;
    virtual std::shared_ptr<CartProductChangedHandlerProtocol> productChanged() const = 0;
    virtual std::shared_ptr<CartPushHandlerProtocol> userChanged() const = 0;
    virtual std::shared_ptr<CartPushHandlerProtocol> userDeleted() const = 0;
    virtual std::shared_ptr<CartPushHandlerProtocol> userAccepted() const = 0;
    virtual std::shared_ptr<CartPushHandlerProtocol> nameChanged() const = 0;
    virtual std::shared_ptr<CartPushHandlerProtocol> statusChanged() const = 0;
    virtual std::shared_ptr<CartPushHandlerProtocol> changed() const = 0;
};

class UserNotificationsCustomizationProtocol;

/// The push slot of the customization layer: the entry of the push chain. Both push layers are
/// reachable from it.
class PushNotificationCustomizationProtocol : public NotificationHandlerHolderProtocol {
public:
    virtual std::shared_ptr<UserNotificationsCustomizationProtocol> userPushNotifications() const = 0;
    virtual std::shared_ptr<CartPushNotificationsCustomizationProtocol> cartPushNotifications() const = 0;
};

}  // namespace kartova
