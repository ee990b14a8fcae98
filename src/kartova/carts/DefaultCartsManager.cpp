#include "kartova/carts/DefaultCartsManager.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Date.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/carts/DefaultActiveCartManager.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/PhoneNumbers.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

// The carts service is built on its own; until it is part of the build the manager
// works only with a service handed to it.
#include "kartova/carts/DefaultCartsService.hpp"

namespace kartova {
namespace {

std::shared_ptr<CartsServiceProtocol> makeDefaultService() {
    return std::make_shared<DefaultCartsService>();
}

template <class T>
std::vector<T> snapshot(const db::Results<T>& results) {
    std::vector<T> items;
    items.reserve(results.count());
    for (const auto& item : results) items.push_back(item);
    return items;
}

std::optional<Cart::Permission> permissionFrom(const std::string& text) {
    if (text == "owner") return Cart::Permission::owner;
    if (text == "pending") return Cart::Permission::pending;
    if (text.empty() || text == "-999") return std::nullopt;
    return Cart::Permission::member;
}

}  // namespace

DefaultCartsManager::DefaultCartsManager()
    : activeCartManager_(std::make_shared<DefaultActiveCartManager>()), service_(makeDefaultService()) {}

DefaultCartsManager::DefaultCartsManager(std::shared_ptr<const ProductKindsProtocol> productKinds,
                                         std::optional<KartovaUser> user, std::shared_ptr<CartAPILayerProtocol> apiUtility)
    : DefaultCartsManager(std::move(productKinds), std::move(user), std::move(apiUtility), makeDefaultService()) {}

DefaultCartsManager::DefaultCartsManager(std::shared_ptr<const ProductKindsProtocol> productKinds,
                                         std::optional<KartovaUser> user, std::shared_ptr<CartAPILayerProtocol> apiUtility,
                                         std::shared_ptr<CartsServiceProtocol> service)
    : activeCartManager_(std::make_shared<DefaultActiveCartManager>()),
      service_(std::move(service)),
      apiUtility_(std::move(apiUtility)),
      user_(std::move(user)),
      productKinds_(std::move(productKinds)) {
    if (user_) observe(user_);
}

DefaultCartsManager::~DefaultCartsManager() {
    if (userToken_) userToken_->invalidate();
}

std::shared_ptr<ActiveCartManagerProtocol> DefaultCartsManager::activeCartManager() const { return activeCartManager_; }
std::shared_ptr<CartsServiceProtocol> DefaultCartsManager::service() const { return service_; }
std::shared_ptr<CartAPILayerProtocol> DefaultCartsManager::apiUtility() const { return apiUtility_; }
std::optional<KartovaUser> DefaultCartsManager::user() const { return user_; }

void DefaultCartsManager::setUser(std::optional<KartovaUser> user) {
    user_ = std::move(user);
    observe(user_);
}

bool DefaultCartsManager::isWatchingUser() const { return userToken_ && userToken_->isValid(); }

void DefaultCartsManager::observe(const std::optional<KartovaUser>& user) {
    if (userToken_) userToken_->invalidate();
    userToken_.reset();
    if (!user || !user->isManaged() || user->isInvalidated()) return;
    // The token is invalidated in the destructor, so the report never outlives the manager.
    userToken_ = user->observe([this](const db::ObjectChange& change) {
        const bool invalidated =
            change.deleted || std::any_of(change.changedProperties.begin(), change.changedProperties.end(),
                                          [&](const std::string& name) { return name == "isInvalidated"; });
        if (!invalidated) return;
        if (userToken_) userToken_->invalidate();
        userToken_.reset();
    });
}

std::optional<Cart::ShareStatus> DefaultCartsManager::status(const Cart& cart) {
    const auto text = cart.status();
    if (text == "cart") return Cart::ShareStatus::cart;
    if (text == "checkout") return Cart::ShareStatus::checkout;
    if (text == "order") return Cart::ShareStatus::order;
    return std::nullopt;
}

std::optional<Cart::Permission> DefaultCartsManager::permission(const Cart& cart) {
    return permissionFrom(cart.permissionId());
}

std::optional<UserInCartStatus> DefaultCartsManager::status(const UserInCart& user) {
    const auto permission = permissionFrom(user.permissionId());
    if (!permission) return std::nullopt;
    switch (*permission) {
        case Cart::Permission::owner: return UserInCartStatus::owner;
        case Cart::Permission::pending: return UserInCartStatus::pending;
        case Cart::Permission::member: return UserInCartStatus::member;
    }
    return std::nullopt;
}

// --- Synchronisation ---------------------------------------------------------------------------

void DefaultCartsManager::syncCart(const Json& cart) {
    if (!service_ || !cart.is_object()) return;
    const auto id = cart.find("cartId");
    if (id == cart.end() || !id->is_number_integer()) return;
    service_->resolve(cart, id->get<std::int64_t>());
}

void DefaultCartsManager::syncCarts() {
    if (!apiUtility_) return;
    std::weak_ptr<DefaultCartsManager> weak = weak_from_this();
    apiUtility_->getCarts().start(rx::Observer<std::vector<Json>, KovaError>({
        .value =
            [weak](const std::vector<Json>& carts) {
                // The merge, the announcement and the offline send all run on the main thread: the
                // records belong to its connection and the shelf reloads its views on the notice.
                auto merge = [weak, carts] {
                    const auto self = weak.lock();
                    if (!self) return;
                    if (self->service_) self->service_->resolve(carts);
                    foundation::NotificationCenter::defaultCenter().post(kCartsWereLoadedNotification);
                    self->sendOfflineCarts();
                };
                if (dispatch::isMainThread()) {
                    merge();
                } else {
                    dispatch::DispatchQueue::main().async(std::move(merge));
                }
            },
    }));
}

// --- Baskets -----------------------------------------------------------------------------------

void DefaultCartsManager::change(Cart::ShareStatus status, const Cart& cart) {
    if (service_) service_->change(status, cart);
}

void DefaultCartsManager::change(const std::string& name, const Cart& cart) {
    const Json data{{"new_name", name}, {"old_name", cart.name().value_or("")}};
    if (const auto events = KovaEventManager::current()) events->renameCart(data);
    if (service_) service_->change(name, cart);
}

std::optional<Cart> DefaultCartsManager::fetchCart(std::int64_t cartId, db::Database* database) {
    return service_ ? service_->fetchCart(cartId, database) : std::nullopt;
}

std::optional<Cart> DefaultCartsManager::fetchCart(std::int64_t cartId) {
    return service_ ? service_->fetchCart(cartId) : std::nullopt;
}

std::optional<Cart> DefaultCartsManager::fetchActiveCart() { return ActivationService::current()->findActive(); }

bool DefaultCartsManager::isActive(const Cart& cart) { return ActivationService::current()->isActive(cart); }

void DefaultCartsManager::setActive(const Cart& cart) { ActivationService::current()->setActive(cart); }

std::optional<db::Results<Cart>> DefaultCartsManager::fetchCarts(bool createIfNeeded) {
    if (!service_) return std::nullopt;
    auto carts = service_->fetchCarts();
    if (!carts) return std::nullopt;
    if (!carts->isEmpty() || !createIfNeeded) return carts;
    const auto made = service_->createCartLocally();
    if (made.isManaged()) startCreate(made);
    return service_->fetchCarts();
}

std::optional<db::Results<Cart>> DefaultCartsManager::fetchSharedCarts() {
    auto carts = fetchCarts(true);
    if (!carts) return std::nullopt;
    return carts->filter("ANY usersInCart.mobilePhone != %@ && topic != nil && topic != ''",
                         Manager::getPhoneNumberWithoutFormatWithPrefix())
        .sorted("updatedAt");
}

std::optional<Cart> DefaultCartsManager::create(std::optional<Cart> cart, bool pushToServer) {
    if (!service_) return std::nullopt;
    if (!cart) {
        const auto made = service_->createCartLocally();
        if (pushToServer && made.isManaged()) startCreate(made);
        return made;
    }
    if (!cart->isManaged() && !service_->add(*cart)) return cart;
    if (!pushToServer || !apiUtility_) return cart;
    // A basket the server already knows is updated, never created twice.
    if (cart->cartId() == -1) {
        startCreate(*cart);
    } else {
        apiUtility_->updateCart(*cart).start();
    }
    return cart;
}

void DefaultCartsManager::update(const Cart& cart) {
    // Flagged first, so the offline sender resends it when the request below fails.
    auto record = cart;
    localRealmWriter([&] {
        record.set("needUpdate", true);
        record.set("updatedAt", foundation::formatISO8601(foundation::Date::now(), true));
    });
    if (apiUtility_ && cart.cartId() != -1) apiUtility_->updateCart(cart).start();
}

void DefaultCartsManager::remove(const Cart& cart, bool createIfNeeded, bool pushToServer,
                                 const std::vector<db::NotificationToken>& withoutNotifying) {
    if (const auto topic = cart.topic()) TopicManager::main().unsubscribeFromTopic(*topic).start();
    if (service_) service_->removeLocally(cart, withoutNotifying);
    if (pushToServer && apiUtility_) apiUtility_->deleteCart(cart).start();
    setNewCartAsActive(createIfNeeded);
}

void DefaultCartsManager::setNewCartAsActive(bool createIfNeeded) {
    if (const auto user = Manager::DBGetCurrentUser(false)) {
        const auto linked = user->activeCart();
        if (linked && !linked->isInvalidated() && !linked->deleted()) return;
        auto found = ActivationUtility::findActive<Cart>();
        if (!found) found = ActivationService::current()->findDefaultActive(std::nullopt);
        if (found) {
            ActivationService::current()->setActive(*found);
            return;
        }
    }
    if (!createIfNeeded || !service_) return;
    const auto made = service_->createCartLocally();
    if (made.isManaged()) startCreate(made);
    ActivationService::current()->setActive(made);
}

void DefaultCartsManager::startCreate(const Cart& cart) {
    if (apiUtility_) apiUtility_->create(cart).start();
}

void DefaultCartsManager::drop(const Cart& cart) {
    localRealmWriterWithRealm([&](db::Database& database) {
        for (const auto& line : snapshot(cart.products().asResults())) database.remove(line);
        database.remove(cart);
    });
}

void DefaultCartsManager::sendOfflineCarts() {
    if (!service_) return;
    if (!ActivationService::current()->findActive()) {
        if (const auto carts = fetchCarts(true); carts && !carts->isEmpty()) {
            auto first = (*carts)[0];
            localRealmWriter([&] { first.set("needUpdate", true); });
        }
    }
    const auto offline = service_->fetchOfflineCarts();
    if (!offline) return;
    // Taken out of the live sets first: the steps below change which baskets they hold.
    const auto created = snapshot(offline->created);
    const auto deleted = snapshot(offline->deleted);
    const auto changed = snapshot(offline->changed);

    bool dropped = false;
    for (const auto& cart : created) {
        if (cart.isInvalidated()) continue;
        if (cart.deleted()) {
            // Never created on the server: nothing to delete there, so it simply goes.
            drop(cart);
            dropped = true;
        } else {
            startCreate(cart);
        }
    }
    for (const auto& cart : deleted) {
        if (cart.isInvalidated()) continue;
        if (cart.cartId() == -1) {
            drop(cart);
            dropped = true;
        } else {
            remove(cart, true, true, {});
        }
    }
    if (dropped) setNewCartAsActive(true);
    for (const auto& cart : changed) {
        // A basket without a server id is sent whole by its creation.
        if (cart.isInvalidated() || cart.cartId() == -1) continue;
        if (apiUtility_) apiUtility_->updateCart(cart).start();
    }
}

db::List<UserInCart> DefaultCartsManager::fetchUsers(const Cart& cart) { return cart.usersInCart(); }

}  // namespace kartova
