#include "kartova/basket/SharedBasketPushHandling.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketInviteNotificationView.hpp"
#include "kartova/basket/BasketUserMessageNotification.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/basket/SharedBasketInvitation.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/PushNotificationCustomizationProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/components/BannerPresenter.hpp"

#include <charconv>

namespace kartova {

namespace {

using InvitationProducer = rx::SignalProducer<rx::Unit, KovaError>;

std::optional<Cart> pushLocalCart(std::int64_t cartId) {
    const auto carts = CartsManager::current();
    return carts ? carts->fetchCart(cartId) : std::nullopt;
}

std::shared_ptr<CartAPILayerProtocol> pushCartAPI() {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    return api ? api->cartAPILayer() : nullptr;
}

ui::BannerPresenter::Config pushBannerConfig(KovaMessagesManager* manager) {
    if (manager) return manager->setupBasketSharingConfing();
    ui::BannerPresenter::Config config;
    config.duration = ui::BannerPresenter::Duration::seconds(sharingDuration);
    config.ignoreDuplicates = false;
    return config;
}

}  // namespace

SharedBasketPushHandling::SharedBasketPushHandling(Shelf shelf) : shelf_(std::move(shelf)) {}

SharedBasketPushHandling::~SharedBasketPushHandling() {
    for (const auto& d : disposables_)
        if (d) d->dispose();
}

void SharedBasketPushHandling::addNotficationListeners(const CartPushNotificationsCustomizationProtocol& pushes) {
    const std::weak_ptr<bool> alive = alive_;
    const auto listen = [&](const auto& handler, void (SharedBasketPushHandling::*receive)(const CartPushContainer&)) {
        if (!handler) return;
        disposables_.push_back(handler->asSignal().observeValues([this, alive, receive](const CartPushContainer& data) {
            if (alive.lock()) (this->*receive)(data);
        }));
    };
    listen(pushes.userAdded(), &SharedBasketPushHandling::handleCartInvitationNotification);
    listen(pushes.productChanged(), &SharedBasketPushHandling::handleCartProductChangedNotification);
    listen(pushes.statusChanged(), &SharedBasketPushHandling::handleCartStatusChangedNotification);
    listen(pushes.nameChanged(), &SharedBasketPushHandling::handleCartRenamingNotification);
    listen(pushes.userDeleted(), &SharedBasketPushHandling::handleCartUserDeclineNotification);
    listen(pushes.userAccepted(), &SharedBasketPushHandling::handleCartUserAcceptedNotification);
    listen(pushes.userChanged(), &SharedBasketPushHandling::handleCartUserChangedNotification);
}

bool SharedBasketPushHandling::membershipEnded(const KovaError& error) {
    return error.code == 403 || error.code == 404 || error.code == 410;
}

std::optional<std::int64_t> SharedBasketPushHandling::pushedQuantity(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (begin == end) return std::nullopt;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end || value < 0) return std::nullopt;
    return value;
}

bool SharedBasketPushHandling::needsToBeNotified(std::int64_t cartId) const {
    const auto cart = pushLocalCart(cartId);
    if (!cart) return false;
    const auto permission = cart->permissionId();
    if (permission != "owner" && permission != "shared" && permission != "pending" && permission != "none") return false;
    const auto activation = ActivationService::current();
    const auto active = activation ? activation->findActive() : std::nullopt;
    if (!active || permission == "pending") return false;
    return active->cartId() == cartId;
}

bool SharedBasketPushHandling::madeByCurrentUser(const CartPushContainer& cartData) const {
    if (!cartData.performer) return false;
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return false;
    const auto& phone = cartData.performer->mobilePhone;
    std::string own;
    if (const auto profile = user->profile()) own = profile->phone().value_or("");
    if (phone == own) return true;
    const auto prefixed = Manager::getPhoneNumberWithoutFormatWithPrefix();
    return !prefixed.empty() && phone == prefixed;
}

// ---- Pushes ---------------------------------------------------------------------------------

void SharedBasketPushHandling::handleCartInvitationNotification(const CartPushContainer& cartData) {
    if (!cartData.cart) return;
    const auto api = pushCartAPI();
    if (!api) return;
    const std::weak_ptr<bool> alive = alive_;
    api->getCart(cartData.cart->cartId)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({.completed = [this, alive, cartData] {
            if (!alive.lock()) return;
            if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
                if (panel->basketEngineView) panel->basketEngineView->updateData(true, false);
                panel->reloadCircleViews();
            }
            showBasketInviteNotification(cartData);
        }}));
}

void SharedBasketPushHandling::handleCartProductChangedNotification(const CartPushContainer& cartData) {
    if (!cartData.cart || !cartData.product) return;
    const auto cartId = cartData.cart->cartId;
    const auto cart = pushLocalCart(cartId);
    if (!cart) return;
    // A quantity that does not read as a number says nothing about the line: emptying it would
    // lose the shopper's products.
    const auto quantity = pushedQuantity(cartData.product->quantity);
    if (!quantity) {
        Utilities::print("Cart push ignored: quantity is not a number");
        return;
    }
    if (const auto product = Manager::DBGetProductByID(cartData.product->productId)) {
        if (needsToBeNotified(cartId) && Manager::DBGetCurrentUser(true) && cartData.performer &&
            !madeByCurrentUser(cartData)) {
            showBasketProductNotificationView(cartData);
        }
        if (const auto carts = CartsManager::current()) carts->updateCartProductOffline(*product, *cart, *quantity);
    }
    if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) panel->updateBasketFromSharedUsers(cartId);
    if (shelf_.refreshStrip) shelf_.refreshStrip();
}

void SharedBasketPushHandling::handleCartStatusChangedNotification(const CartPushContainer& cartData) {
    if (!cartData.cart || !cartData.cart->status) return;
    const auto status = shareStatusFromString(*cartData.cart->status);
    if (status && needsToBeNotified(cartData.cart->cartId)) showBasketUserMessageNotification(cartData, *status);
}

void SharedBasketPushHandling::handleCartRenamingNotification(const CartPushContainer& cartData) {
    if (!cartData.cart || !cartData.performer || !Manager::DBGetCurrentUser(true)) return;
    if (madeByCurrentUser(cartData)) return;
    auto cart = pushLocalCart(cartData.cart->cartId);
    if (!cart) return;
    localRealmWriter([&] { cart->set("name", cartData.cart->name); });
    if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
        if (panel->basketEngineView) panel->basketEngineView->reloadBasket(cartData.cart->cartId);
    }
}

void SharedBasketPushHandling::handleCartUserDeclineNotification(const CartPushContainer& cartData) {
    if (!cartData.cart) return;
    const auto cart = pushLocalCart(cartData.cart->cartId);
    if (!cart) return;
    const std::optional<std::string> phone =
        cartData.performer ? std::optional<std::string>(cartData.performer->mobilePhone) : std::nullopt;
    const auto members = cart->usersInCart();
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < members.count(); ++i) {
        if (members[i].mobilePhone() == phone) {
            index = i;
            break;
        }
    }
    if (!index) return;
    showBasketUserDeclineMessageNotification(cartData);
    localRealmWriter([&] { members.remove(*index); });
    if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
        panel->updateShareButton();
        panel->reloadCircleViews();
    }
}

void SharedBasketPushHandling::handleCartUserAcceptedNotification(const CartPushContainer& cartData) {
    if (!cartData.cart) return;
    const auto api = pushCartAPI();
    if (!api) return;
    const std::weak_ptr<bool> alive = alive_;
    api->getCart(cartData.cart->cartId)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({.completed = [this, alive] {
            if (!alive.lock()) return;
            if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
                panel->updateShareButton();
                panel->reloadCircleViews();
            }
        }}));
}

void SharedBasketPushHandling::handleCartUserChangedNotification(const CartPushContainer& cartData) {
    if (!cartData.cart) return;
    reloadChangedMember(cartData, 0);
}

void SharedBasketPushHandling::reloadChangedMember(CartPushContainer cartData, std::size_t attempt) {
    const auto api = pushCartAPI();
    if (!api) return;
    const auto cartId = cartData.cart->cartId;
    const std::weak_ptr<bool> alive = alive_;
    api->getCart(cartId)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed =
                [this, alive, cartData, attempt, cartId](const KovaError& error) {
                    if (!alive.lock()) return;
                    if (!membershipEnded(error)) {
                        // Not an answer about the membership: keep the basket and ask again.
                        if (attempt < std::size(kRetryDelays)) {
                            Utilities::delay(kRetryDelays[attempt], [this, alive, cartData, attempt] {
                                if (alive.lock()) reloadChangedMember(cartData, attempt + 1);
                            });
                        }
                        return;
                    }
                    if (const auto cart = pushLocalCart(cartId)) {
                        if (const auto carts = CartsManager::current()) carts->remove(*cart, false, false, {});
                    }
                    if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
                        if (panel->basketEngineView) panel->basketEngineView->updateData(false, false);
                        panel->updateShareButton();
                        panel->reloadCircleViews();
                    }
                    showCartUserRemovedMessageNotification(cartData);
                },
            .completed =
                [this, alive, cartId] {
                    if (!alive.lock()) return;
                    if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
                        panel->updateBasketFromSharedUsers(cartId);
                        panel->updateShareButton();
                        panel->reloadCircleViews();
                    }
                    if (shelf_.refreshStrip) shelf_.refreshStrip();
                },
        }));
}

void SharedBasketPushHandling::userNotificationCenterDidReceive(notifications::UserNotificationCenter& /*center*/,
                                                                const notifications::NotificationResponse& response,
                                                                std::function<void()> completionHandler) {
    didReceiveNotificationAction(response.actionIdentifier, response.notification.request.userInfo,
                                 std::move(completionHandler));
}

void SharedBasketPushHandling::didReceiveNotificationAction(const std::string& actionIdentifier, const Json& userInfo,
                                                           std::function<void()> completion) {
    if (actionIdentifier != "allowInvite" && actionIdentifier != "declineInvite") {
        if (completion) completion();
        return;
    }
    const auto cartData = CartPushContainer::fromPayload(userInfo);
    ui::BannerPresenter::shared().hideAll(true);
    // Every path of both producers ends, so the platform hears back exactly once.
    auto once = std::make_shared<std::function<void()>>(std::move(completion));
    const auto finish = [once] {
        if (!*once) return;
        auto call = std::move(*once);
        *once = nullptr;
        call();
    };
    auto work = actionIdentifier == "allowInvite" ? acceptInvite(cartData) : cancelInvite(cartData);
    work.start(rx::Observer<rx::Unit, KovaError>({
        .failed = [finish](const KovaError&) { finish(); },
        .completed = finish,
        .interrupted = finish,
    }));
}

InvitationProducer SharedBasketPushHandling::acceptInvite(const CartPushContainer& cartData) {
    const std::weak_ptr<bool> alive = alive_;
    return InvitationProducer([this, alive, cartData](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime& lifetime) {
        if (!cartData.cart) {
            out.sendCompleted();
            return;
        }
        const auto cartId = cartData.cart->cartId;
        lifetime += SharedBasketInvitation::accept(cartId).start(rx::Observer<rx::Unit, KovaError>({
            .failed = [out](const KovaError& error) { out.sendFailed(error); },
            .completed =
                [this, alive, out, cartId] {
                    if (alive.lock()) {
                        if (const auto cart = pushLocalCart(cartId)) {
                            if (const auto activation = ActivationService::current()) activation->setActive(*cart);
                            if (const auto panel = shelf_.basketPanel ? shelf_.basketPanel() : nullptr) {
                                if (panel->basketEngineView) panel->basketEngineView->updateData(true, true);
                                panel->updateShareButton();
                                panel->updateBasketLabel(std::nullopt);
                            }
                        }
                    }
                    out.sendCompleted();
                },
            .interrupted = [out] { out.sendInterrupted(); },
        }));
    });
}

InvitationProducer SharedBasketPushHandling::cancelInvite(const CartPushContainer& cartData) {
    const std::weak_ptr<bool> alive = alive_;
    return InvitationProducer([this, alive, cartData](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime& lifetime) {
        if (!cartData.cart) {
            out.sendCompleted();
            return;
        }
        const auto cartId = cartData.cart->cartId;
        if (const auto cart = pushLocalCart(cartId)) {
            if (const auto events = KovaEventManager::current()) events->shareMessageHide(Json{{"share_type", "cart_cancelled"}});
            const auto panel = alive.lock() && shelf_.basketPanel ? shelf_.basketPanel() : nullptr;
            if (panel && panel->basketEngineView) {
                panel->basketEngineView->removeBasket(true, *cart);
                panel->basketEngineView->updateData(true, false);
                panel->updateBasketLabel(std::nullopt);
            } else if (const auto carts = CartsManager::current()) {
                carts->remove(*cart, false, true, {});
            }
            out.sendCompleted();
            return;
        }
        const auto carts = CartsManager::current();
        const auto api = carts ? carts->apiUtility() : nullptr;
        if (!api) {
            out.sendFailed(KovaError(std::nullopt, "No cart API layer", 404));
            return;
        }
        lifetime += api->deleteCart(cartId).observeOn(rx::QueueScheduler::main()).start(out);
    });
}

// ---- Banners ----------------------------------------------------------------------------------

void SharedBasketPushHandling::showMessageBanner(const std::shared_ptr<ui::View>& view) {
    const auto config = pushBannerConfig(shelf_.messagesManager);
    lastMessage() = LastMessage{view, config, std::nullopt, std::nullopt};
    ui::BannerPresenter::shared().show(config, view);
    if (shelf_.bannerShown) shelf_.bannerShown();
}

void SharedBasketPushHandling::showBasketInviteNotification(const CartPushContainer& cartData) {
    if (shelf_.isOnTop && !shelf_.isOnTop()) return;
    auto view = ui::View::make<BasketInviteNotificationView>();
    const std::weak_ptr<bool> alive = alive_;
    view->setupNotification(
        cartData,
        [this, alive, cartData] {
            ui::BannerPresenter::shared().hide(true);
            if (alive.lock()) acceptInvite(cartData).start();
        },
        [this, alive, cartData] {
            ui::BannerPresenter::shared().hide(true);
            if (alive.lock()) cancelInvite(cartData).start();
        });
    auto config = pushBannerConfig(shelf_.messagesManager);
    // An invitation waits for its answer.
    config.duration = ui::BannerPresenter::Duration::forever();
    lastMessage() = LastMessage{view, config, std::nullopt, std::nullopt};
    ui::BannerPresenter::shared().show(config, view);
    ui::BannerPresenter::shared().setPauseBetweenMessages(0.5);
    if (shelf_.bannerShown) shelf_.bannerShown();
}

void SharedBasketPushHandling::showBasketUserMessageNotification(const CartPushContainer& cartData,
                                                                 Cart::ShareStatus type) {
    if (shelf_.isOnTop && !shelf_.isOnTop()) return;
    auto view = ui::View::make<BasketUserMessageNotification>();
    view->setupNotification(cartData, type);
    showMessageBanner(view);
}

void SharedBasketPushHandling::showBasketUserDeclineMessageNotification(const CartPushContainer& cartData) {
    if (shelf_.isOnTop && !shelf_.isOnTop()) return;
    auto view = ui::View::make<BasketUserMessageNotification>();
    view->setupDeclineMessageNotification(cartData);
    showMessageBanner(view);
}

void SharedBasketPushHandling::showCartUserRemovedMessageNotification(const CartPushContainer& cartData) {
    if (shelf_.isOnTop && !shelf_.isOnTop()) return;
    auto view = ui::View::make<BasketUserMessageNotification>();
    view->setupRemovedMessageNotification(cartData);
    showMessageBanner(view);
}

void SharedBasketPushHandling::showBasketProductNotificationView(const CartPushContainer& cartData) {
    if (shelf_.isOnTop && !shelf_.isOnTop()) return;
    auto view = ui::View::make<BasketProductUpdateNotification>();
    view->setupNotification(cartData);
    showMessageBanner(view);
}

}  // namespace kartova
