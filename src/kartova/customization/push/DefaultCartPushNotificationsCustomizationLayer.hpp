#pragma once

#include "kartova/customization/push/DefaultCartPushNotificationHandler.hpp"
#include "kartova/slots/PushNotificationCustomizationProtocol.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// The eight shared-basket handlers, asked in field order, and the two notification categories
/// of shared baskets ("kartova.cart", and "kartova.cart.invite" with the accept and decline
/// actions), registered on the first dispatch. Main thread only.
class DefaultCartPushNotificationsCustomizationLayer : public CartPushNotificationsCustomizationProtocol {
public:
    static constexpr const char* generalCategory = "kartova.cart";
    static constexpr const char* inviteCategory = "kartova.cart.invite";
    static constexpr const char* allowInviteAction = "allowInvite";
    static constexpr const char* declineInviteAction = "declineInvite";

    DefaultCartPushNotificationsCustomizationLayer();

    std::shared_ptr<CartPushHandlerProtocol> userAdded() const override { return userAdded_; }
    std::shared_ptr<CartProductChangedHandlerProtocol> productChanged() const override { return productChanged_; }
    std::shared_ptr<CartPushHandlerProtocol> userChanged() const override { return userChanged_; }
    std::shared_ptr<CartPushHandlerProtocol> userDeleted() const override { return userDeleted_; }
    std::shared_ptr<CartPushHandlerProtocol> userAccepted() const override { return userAccepted_; }
    std::shared_ptr<CartPushHandlerProtocol> nameChanged() const override { return nameChanged_; }
    std::shared_ptr<CartPushHandlerProtocol> statusChanged() const override { return statusChanged_; }
    std::shared_ptr<CartPushHandlerProtocol> changed() const override { return changed_; }

    // Replacing a handler after the first dispatch does not change the dispatch list.
    void setUserAdded(std::shared_ptr<DefaultCartPushNotificationHandler> h) { userAdded_ = std::move(h); }
    void setProductChanged(std::shared_ptr<DefaultCartProductChangedHandler> h) { productChanged_ = std::move(h); }
    void setUserChanged(std::shared_ptr<DefaultCartPushNotificationHandler> h) { userChanged_ = std::move(h); }
    void setUserDeleted(std::shared_ptr<DefaultCartPushNotificationHandler> h) { userDeleted_ = std::move(h); }
    void setUserAccepted(std::shared_ptr<DefaultCartPushNotificationHandler> h) { userAccepted_ = std::move(h); }
    void setNameChanged(std::shared_ptr<DefaultCartPushNotificationHandler> h) { nameChanged_ = std::move(h); }
    void setStatusChanged(std::shared_ptr<DefaultCartPushNotificationHandler> h) { statusChanged_ = std::move(h); }
    void setChanged(std::shared_ptr<DefaultCartPushNotificationHandler> h) { changed_ = std::move(h); }

    /// Registers the two shared-basket categories, keeping every other category registered.
    virtual void addCategories();
    /// Built on first read (registering the categories), then kept.
    NotificationHandlers handlers() override;
    /// Replaces the list without registering again.
    void setHandlers(NotificationHandlers handlers) { handlers_ = std::move(handlers); }
    bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) override;

private:
    std::shared_ptr<DefaultCartPushNotificationHandler> userAdded_;
    std::shared_ptr<DefaultCartProductChangedHandler> productChanged_;
    std::shared_ptr<DefaultCartPushNotificationHandler> userChanged_;
    std::shared_ptr<DefaultCartPushNotificationHandler> userDeleted_;
    std::shared_ptr<DefaultCartPushNotificationHandler> userAccepted_;
    std::shared_ptr<DefaultCartPushNotificationHandler> nameChanged_;
    std::shared_ptr<DefaultCartPushNotificationHandler> statusChanged_;
    std::shared_ptr<DefaultCartPushNotificationHandler> changed_;
    std::optional<NotificationHandlers> handlers_;
};

}  // namespace kartova
