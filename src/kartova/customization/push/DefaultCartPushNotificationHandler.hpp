#pragma once

#include "kartova/slots/CartPushContainer.hpp"
#include "kartova/slots/PushNotificationCustomizationProtocol.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Takes a shared-basket push whose type ends with its identifier and that another member of
/// the basket caused, and announces the decoded push under its identifier. Main thread only.
class DefaultCartPushNotificationHandler : public virtual CartPushHandlerProtocol {
public:
    explicit DefaultCartPushNotificationHandler(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier() const override { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    /// Whether the push is about the shopper's active basket.
    virtual bool checkActiveCart(const CartPushContainer& container) const;
    void handleUserNotification(const Json& payload) override;
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;
    /// A local notification of the general shared-basket category carrying the payload.
    void fetchRequest(const Json& payload,
                      const std::function<void(notifications::NotificationRequest)>& completion) override;

private:
    std::string identifier_;
};

class DefaultCartUserAddedHandler : public DefaultCartPushNotificationHandler {
public:
    using DefaultCartPushNotificationHandler::DefaultCartPushNotificationHandler;
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;
    /// An invitation: the category with the accept and decline actions.
    void fetchRequest(const Json& payload,
                      const std::function<void(notifications::NotificationRequest)>& completion) override;
};

class DefaultCartProductChangedHandler : public DefaultCartPushNotificationHandler,
                                         public CartProductChangedHandlerProtocol {
public:
    using DefaultCartPushNotificationHandler::DefaultCartPushNotificationHandler;
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;
    void fetchRequest(const Json& payload,
                      const std::function<void(notifications::NotificationRequest)>& completion) override;
    Message message(const CartPushContainer& container) const override;

private:
    Message messageWithSaleStep(const CartPushContainer& container, const std::string& productName) const;
    Message messageWithoutProductName(const CartPushContainer& container) const;
};

class DefaultCartStatusChangedHandler : public DefaultCartPushNotificationHandler {
public:
    using DefaultCartPushNotificationHandler::DefaultCartPushNotificationHandler;
    void fetchRequest(const Json& payload,
                      const std::function<void(notifications::NotificationRequest)>& completion) override;
};

class DefaultCartUserAcceptedHandler : public DefaultCartPushNotificationHandler {
public:
    using DefaultCartPushNotificationHandler::DefaultCartPushNotificationHandler;
    void fetchRequest(const Json& payload,
                      const std::function<void(notifications::NotificationRequest)>& completion) override;
};

/// " ''<name>''" when the push names its basket, else "".
std::string cartNameWithBrackets(const CartPushContainer& container);



}  // namespace kartova
