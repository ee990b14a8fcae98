#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/Cart.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Results.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Product;

/// The three offline queues of baskets, each a live set.
struct OfflineCarts {
    db::Results<Cart> created;  ///< "cartId == -1": unknown to the server, deleted or not
    db::Results<Cart> deleted;  ///< removals still to send
    db::Results<Cart> changed;  ///< changes still to send
};

/// The local store of the user's baskets and their lines. Stateless: every operation reads and
/// writes the user database on the calling thread. A `database` of nullptr means the user database.
class CartsServiceProtocol {
public:
    virtual ~CartsServiceProtocol() = default;

    // Baskets.
    virtual void change(Cart::ShareStatus status, const Cart& cart) = 0;
    /// Stores the basket by primary key; false when the database is missing or the write failed.
    virtual bool add(const Cart& cart) = 0;
    /// Merges one server basket; `id` is its server id, -1 for none.
    virtual void resolve(const Json& cart, std::int64_t id) = 0;
    virtual std::optional<Cart> fetchCart(std::int64_t cartId, db::Database* database) = 0;
    /// Merges the server's list of baskets.
    virtual void resolve(const std::vector<Json>& carts) = 0;
    virtual void change(const std::string& name, const Cart& cart) = 0;
    /// A new basket record with the next free local id, not stored.
    virtual Cart createUnmanagedCart(db::Database* database) = 0;
    virtual Cart createCartLocally() = 0;
    virtual void removeLocally(const Cart& cart, const std::vector<db::NotificationToken>& withoutNotifying) = 0;
    virtual std::optional<Cart> fetchCart(std::int64_t cartId) = 0;
    virtual std::optional<db::Results<Cart>> fetchAllCarts() = 0;
    /// Baskets not flagged deleted, by `createdAt` then `uniqLocalId`.
    virtual std::optional<db::Results<Cart>> fetchCarts() = 0;
    virtual std::optional<OfflineCarts> fetchOfflineCarts() = 0;
    /// Rebuilds the member list of the basket with server id `cartId`.
    virtual void resolveUsers(const std::optional<std::vector<Json>>& users, std::int64_t cartId) = 0;

    // Basket lines.
    /// Sends the quantity changes and removals made offline, for every basket.
    virtual rx::SignalProducer<rx::Unit, KovaError> sendOfflineProducts() = 0;
    /// Merges the server's lines of the basket with server id `cartId`.
    virtual void resolveCartProducts(const std::optional<std::vector<Json>>& cartProducts, std::int64_t cartId) = 0;
    virtual std::optional<CartProduct> fetchCartProduct(const Cart& cart, const std::string& productId,
                                                        bool ignoreDeleted) = 0;
    virtual CartProduct createUnmanagedCartProduct(db::Database* database) = 0;
    /// A line for a catalogue product appended to the basket; none for quantity 0 or no price.
    virtual std::optional<CartProduct> cartProduct(const Product& product, const Cart& cart, std::int64_t quantity,
                                                   bool needUpdate) = 0;
    virtual void removeLocally(const CartProduct& cartProduct) = 0;
    virtual bool cartContainsNotInStockProducts(const Cart& cart) = 0;
    virtual std::vector<std::string> productIds(const Cart& cart) = 0;
    virtual void saveLocally(const CartProduct& cartProduct) = 0;
    virtual void appendToCart(const CartProduct& product, const Cart& cart) = 0;
};

}  // namespace kartova
