#include "kartova/carts/DefaultActivationService.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "reactive/Scheduler.hpp"

#include <mutex>
#include <utility>

namespace kartova {
namespace {

struct ServiceHolder {
    std::mutex mutex;
    std::shared_ptr<ActivationServiceProtocol> service;
};

ServiceHolder& serviceHolder() {
    static auto* instance = [] {
        auto* made = new ServiceHolder;
        foundation::registerSharedInstanceReset("kartova.ActivationService", [made] {
            std::shared_ptr<ActivationServiceProtocol> old;
            std::lock_guard lock(made->mutex);
            old.swap(made->service);
        });
        return made;
    }();
    return *instance;
}

/// A linked basket that is still stored and not flagged removed.
std::optional<Cart> liveCart(std::optional<Cart> cart) {
    if (!cart || cart->isInvalidated() || cart->deleted()) return std::nullopt;
    return cart;
}

}  // namespace

std::shared_ptr<ActivationServiceProtocol> ActivationService::current() {
    auto& holder = serviceHolder();
    std::lock_guard lock(holder.mutex);
    if (!holder.service) holder.service = std::make_shared<DefaultActivationService>();
    return holder.service;
}

void ActivationService::set(std::shared_ptr<ActivationServiceProtocol> service) {
    std::shared_ptr<ActivationServiceProtocol> old;
    auto& holder = serviceHolder();
    std::lock_guard lock(holder.mutex);
    old = std::exchange(holder.service, std::move(service));
}

void DefaultActivationService::setActive(const Cart& cart) {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return;
    if (cart.cartId() == -1) {
        // Baskets the server has not numbered all share the id -1: only the link tells which
        // of them is the active one.
        const auto linked = liveCart(user->activeCart());
        if (!linked || !linked->isSameObject(cart)) ActivationUtility::setActive(cart);
        return;
    }
    const auto current = ActivationUtility::findActive<Cart>();
    if (!current) {
        const auto linked = user->activeCart();
        if (!linked || linked->cartId() != cart.cartId()) ActivationUtility::setActive(cart);
        return;
    }
    const bool sameServerId = current->cartId() == -1 || cart.cartId() == -1 || current->cartId() == cart.cartId();
    if (sameServerId && current->uniqLocalId() == cart.uniqLocalId()) return;
    // Refresh the newly active basket's content in the background; a basket the server does
    // not know yet has nothing to fetch.
    if (cart.cartId() != -1) {
        const auto api = ActiveSlots::apiCustomizationLayer();
        if (const auto carts = api ? api->cartAPILayer() : nullptr) {
            carts->getCart(cart.cartId()).observeOn(rx::QueueScheduler::main()).start();
        }
    }
    ActivationUtility::setActive(cart);
}

std::optional<Cart> DefaultActivationService::findActive() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return std::nullopt;
    if (const auto linked = liveCart(user->activeCart())) {
        // A basket activated before the server numbered it is reported once it has its id.
        const auto active = user->active();
        if (linked->cartId() != -1 && active && active->cart() != linked->cartId()) {
            ActivationUtility::setActive(*linked);
        }
        return linked;
    }
    if (const auto stored = ActivationUtility::findActive<Cart>()) {
        setActive(*stored);
        return stored;
    }
    if (const auto fallback = findDefaultActive(std::nullopt)) {
        setActive(*fallback);
        return fallback;
    }
    return std::nullopt;
}

std::optional<Cart> DefaultActivationService::findDefaultActive(const std::optional<Cart>& excluding) {
    const auto manager = ActiveSlots::sharedCartsManager();
    if (!manager) return std::nullopt;
    auto carts = manager->fetchCarts(false);
    if (!carts) return std::nullopt;
    if (excluding) *carts = carts->filter("cartId != %d", excluding->cartId());
    return carts->filter("permissionId != %@", std::string("pending")).first();
}

bool DefaultActivationService::isActive(const UserAddress& address) {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto active = user ? user->active() : std::nullopt;
    const auto id = active ? active->address() : std::nullopt;
    return id && *id == address.addressId();
}

bool DefaultActivationService::isActive(const UserCreditCard& card) {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto active = user ? user->active() : std::nullopt;
    const auto id = active ? active->creditCard() : std::nullopt;
    return id && *id == card.id();
}

bool DefaultActivationService::isActive(const Cart& cart) {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto active = user ? user->active() : std::nullopt;
    const auto id = active ? active->cart() : std::nullopt;
    return id && *id == cart.cartId();
}

}  // namespace kartova
