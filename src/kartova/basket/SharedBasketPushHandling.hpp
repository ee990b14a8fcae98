#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/slots/CartPushContainer.hpp"
#include "notifications/UserNotificationCenter.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class BasketView;
class CartPushNotificationsCustomizationProtocol;
class KovaMessagesManager;
/// The shelf's side of shared-basket pushes: brings the local baskets and the basket panel up to
/// date for each kind of push and shows the shared-basket banners. Main thread only; payloads
/// that miss what their kind needs are ignored.
class SharedBasketPushHandling : public notifications::UserNotificationCenterDelegate {
public:
    /// What the shelf lends: its basket panel, its messages manager (banner settings), whether
    /// it is the screen on top (banners are shown only then) and the refresh of its strip.
    struct Shelf {
        std::function<std::shared_ptr<BasketView>()> basketPanel;
        KovaMessagesManager* messagesManager = nullptr;
        std::function<bool()> isOnTop;
        std::function<void()> refreshStrip;
        /// A shared-basket banner was just shown (the shelf times it like its promotions).
        std::function<void()> bannerShown;
    };
    /// Reloads after a failed member-changed reload, on the main clock.
    static constexpr double kRetryDelays[] = {2, 4, 8};

    explicit SharedBasketPushHandling(Shelf shelf);
    ~SharedBasketPushHandling() override;

    /// Listens to the seven kinds of the cart push layer until this object goes.
    void addNotficationListeners(const CartPushNotificationsCustomizationProtocol& pushes);

    void handleCartInvitationNotification(const CartPushContainer& cartData);
    void handleCartProductChangedNotification(const CartPushContainer& cartData);
    void handleCartStatusChangedNotification(const CartPushContainer& cartData);
    void handleCartRenamingNotification(const CartPushContainer& cartData);
    void handleCartUserDeclineNotification(const CartPushContainer& cartData);
    void handleCartUserAcceptedNotification(const CartPushContainer& cartData);
    void handleCartUserChangedNotification(const CartPushContainer& cartData);

    /// The invitation notification's actions ("allowInvite", "declineInvite", anything else);
    /// `completion` runs exactly once.
    void didReceiveNotificationAction(const std::string& actionIdentifier, const Json& userInfo,
                                      std::function<void()> completion);

    /// The user-notification centre's side: the response's action and its notification's payload.
    void userNotificationCenterDidReceive(notifications::UserNotificationCenter& center,
                                          const notifications::NotificationResponse& response,
                                          std::function<void()> completionHandler) override;

    /// Both always end (complete or fail), so whoever waits for them is never left waiting.
    rx::SignalProducer<rx::Unit, KovaError> acceptInvite(const CartPushContainer& cartData);
    rx::SignalProducer<rx::Unit, KovaError> cancelInvite(const CartPushContainer& cartData);

    void showBasketInviteNotification(const CartPushContainer& cartData);
    void showBasketUserMessageNotification(const CartPushContainer& cartData, Cart::ShareStatus type);
    void showBasketUserDeclineMessageNotification(const CartPushContainer& cartData);
    void showCartUserRemovedMessageNotification(const CartPushContainer& cartData);
    void showBasketProductNotificationView(const CartPushContainer& cartData);

    /// Whether the membership ended, judged from a failed reload: only the server's refusal
    /// (403, 404, 410) says so; a network failure or a server error does not.
    static bool membershipEnded(const KovaError& error);
    /// The pushed quantity when it is a whole non-negative decimal number, else none.
    static std::optional<std::int64_t> pushedQuantity(const std::string& text);

private:
    bool needsToBeNotified(std::int64_t cartId) const;
    bool madeByCurrentUser(const CartPushContainer& cartData) const;
    void showMessageBanner(const std::shared_ptr<ui::View>& view);
    void reloadChangedMember(CartPushContainer cartData, std::size_t attempt);
    Shelf shelf_;
    std::vector<rx::DisposablePtr> disposables_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
