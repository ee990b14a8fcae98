#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/Cart.hpp"
#include "objectdb/List.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Results.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class ActiveCartManagerProtocol;
class CartAPILayerProtocol;
class CartsServiceProtocol;
class KartovaUser;
class Product;

/// Whether a basket holds digital tickets.
enum class DigitalTicketState { none, mixed, onlyDigital };

/// Posted after the server's baskets were merged into the database.
inline constexpr const char* kCartsWereLoadedNotification = "CartsWereLoaded";

/// The front door to the user's baskets: local first, server calls started and not waited for.
/// Called on the main thread.
class CartsManagerProtocol {
public:
    virtual ~CartsManagerProtocol() = default;

    virtual std::shared_ptr<ActiveCartManagerProtocol> activeCartManager() const = 0;
    virtual std::shared_ptr<CartsServiceProtocol> service() const = 0;
    /// The cart API layer; without it every server call is skipped.
    virtual std::shared_ptr<CartAPILayerProtocol> apiUtility() const = 0;
    virtual std::optional<KartovaUser> user() const = 0;
    virtual void setUser(std::optional<KartovaUser> user) = 0;

    virtual std::optional<Cart::ShareStatus> status(const Cart& cart) = 0;
    virtual std::optional<Cart::Permission> permission(const Cart& cart) = 0;
    virtual void syncCart(const Json& cart) = 0;
    virtual void syncCarts() = 0;
    virtual void change(Cart::ShareStatus status, const Cart& cart) = 0;
    virtual void change(const std::string& name, const Cart& cart) = 0;
    virtual void changeProductCount(const Cart& cart, const Product& product, std::int64_t count) = 0;
    virtual std::optional<Cart> fetchCart(std::int64_t cartId, db::Database* database) = 0;
    virtual std::optional<Cart> fetchCart(std::int64_t cartId) = 0;
    virtual std::optional<Cart> fetchActiveCart() = 0;
    virtual bool isActive(const Cart& cart) = 0;
    virtual std::optional<db::Results<Cart>> fetchCarts(bool createIfNeeded) = 0;
    virtual std::optional<Cart> create(std::optional<Cart> cart, bool pushToServer) = 0;
    virtual void update(const Cart& cart) = 0;
    virtual void remove(const Cart& cart, bool createIfNeeded, bool pushToServer,
                        const std::vector<db::NotificationToken>& withoutNotifying) = 0;
    virtual void setActive(const Cart& cart) = 0;
    virtual void sendOfflineCarts() = 0;
    virtual std::int64_t getCentralProductBasketCount(const std::string& productId) = 0;
    virtual std::optional<CartProduct> updateCartProductOffline(const Product& product, const Cart& cart,
                                                                std::int64_t quantity) = 0;
    virtual std::vector<CartProduct> productsArray(const Cart& cart) = 0;
    virtual std::optional<CartProduct> addCartProduct(const std::string& productId, const Cart& cart,
                                                      std::int64_t quantity) = 0;
    virtual std::optional<rx::SignalProducer<rx::Unit, KovaError>> deleteCartProduct(const std::string& productId,
                                                                                    const Cart& cart) = 0;
    virtual std::optional<CartProduct> removeCartProduct(const std::string& productId, const Cart& cart,
                                                         std::int64_t quantity) = 0;
    /// Lines not flagged deleted, by "order".
    virtual db::Results<CartProduct> fetchCartProducts(const Cart& cart) = 0;
    virtual db::Results<CartProduct> fetchCartProducts(const Cart& cart, std::int64_t sourceId) = 0;
    virtual std::optional<CartProduct> fetchCartProduct(const std::optional<Cart>& cart, const std::string& productId,
                                                        bool ignoreDeleted) = 0;
    virtual std::optional<CartProduct> fetchProductFromActiveCart(const std::string& productId) = 0;
    virtual void saveLocally(const CartProduct& cartProduct) = 0;
    virtual void removeLocally(const CartProduct& cartProduct) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> sendOfflineProducts() = 0;
    virtual std::optional<UserInCartStatus> status(const UserInCart& user) = 0;
    virtual db::List<UserInCart> fetchUsers(const Cart& cart) = 0;
    virtual std::optional<db::Results<CartProduct>> fetchAvailabelProducts(const Cart& cart) = 0;
    virtual bool cartDoesNotContainNotAvailableProducts(const Cart& cart) = 0;
    virtual DigitalTicketState digitalTicketState(const Cart& cart) = 0;
    /// Baskets shared with someone else, by "updatedAt".
    virtual std::optional<db::Results<Cart>> fetchSharedCarts() = 0;
};

}  // namespace kartova
