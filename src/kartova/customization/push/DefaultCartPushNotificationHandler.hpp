#pragma once

#include "kartova/basket/ContactManager.hpp"
#include "kartova/customization/push/CartPushContainer.hpp"
#include "kartova/customization/push/NotificationHandlerProtocol.hpp"
#include "kartova/util/Notifiable.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Takes a shared-basket push whose type ends with its identifier and that another member of
/// the basket caused, and announces the decoded push under its identifier. Main thread only.
class DefaultCartPushNotificationHandler : public Notifiable<CartPushContainer>,
                                           public NotificationCenterHandlerProtocol,
                                           public NotificationHandlerProtocol {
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

class DefaultCartProductChangedHandler : public DefaultCartPushNotificationHandler,
                                         public ProductChangedNotificationMessage {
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

/// Drops the absent entries and joins the rest; none when that leaves only spaces and tabs.
std::optional<std::string> compactedAndJoined(const std::vector<std::optional<std::string>>& parts,
                                              const std::string& separator);


}  // namespace kartova
