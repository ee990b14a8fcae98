#pragma once

#include "kartova/carts/CartsServiceProtocol.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// The carts service: baskets, their lines and members in the user database, and the merge of
/// what the server sends. No state of its own; every instance behaves alike.
///
/// A local change waiting to be sent (a line's or basket's `needUpdate`, a removal's `deleted`)
/// is never overwritten by a merge: it goes to the server instead.
class DefaultCartsService : public CartsServiceProtocol {
public:
    DefaultCartsService() = default;

    // Baskets.
    void change(Cart::ShareStatus status, const Cart& cart) override;
    bool add(const Cart& cart) override;
    void resolve(const Json& cart, std::int64_t id) override;
    std::optional<Cart> fetchCart(std::int64_t cartId, db::Database* database) override;
    void resolve(const std::vector<Json>& carts) override;
    void change(const std::string& name, const Cart& cart) override;
    Cart createUnmanagedCart(db::Database* database) override;
    Cart createCartLocally() override;
    void removeLocally(const Cart& cart, const std::vector<db::NotificationToken>& withoutNotifying) override;
    std::optional<Cart> fetchCart(std::int64_t cartId) override;
    std::optional<db::Results<Cart>> fetchAllCarts() override;
    std::optional<db::Results<Cart>> fetchCarts() override;
    std::optional<OfflineCarts> fetchOfflineCarts() override;
    void resolveUsers(const std::optional<std::vector<Json>>& users, std::int64_t cartId) override;

    // Basket lines.
    rx::SignalProducer<rx::Unit, KovaError> sendOfflineProducts() override;
    void resolveCartProducts(const std::optional<std::vector<Json>>& cartProducts, std::int64_t cartId) override;
    std::optional<CartProduct> fetchCartProduct(const Cart& cart, const std::string& productId,
                                                bool ignoreDeleted) override;
    CartProduct createUnmanagedCartProduct(db::Database* database) override;
    std::optional<CartProduct> cartProduct(const Product& product, const Cart& cart, std::int64_t quantity,
                                           bool needUpdate) override;
    void removeLocally(const CartProduct& cartProduct) override;
    bool cartContainsNotInStockProducts(const Cart& cart) override;
    std::vector<std::string> productIds(const Cart& cart) override;
    void saveLocally(const CartProduct& cartProduct) override;
    void appendToCart(const CartProduct& product, const Cart& cart) override;

    /// The sends of one basket's pending lines: removals go through the carts manager, other
    /// lines get one quantity request each (retried twice). Completes at once without any.
    rx::SignalProducer<rx::Unit, KovaError> updateProductsSignalProducer(const Cart& cart);

    /// The backend's id of the retailer's application, by the build's platform id (the stored
    /// platform configuration's "platformData.platform_id" for `unknown`; -999 without one).
    static std::int64_t applicationId();
    /// The push topic of a basket the list merge creates: application id, "_cart_", server id.
    static std::string cartTopic(std::int64_t cartId);
    /// Now, as basket and line times are written: "yyyy-MM-dd'T'HH:mm:ss.SSS" and "Z".
    static std::string timestamp();
    /// Seconds since 1970 of an ISO 8601 time: "T" or a blank between date and time, any number
    /// of fraction digits or none, "Z", an offset or no zone (read in the device's zone).
    static std::optional<double> parseTimestamp(std::string_view text);
};

}  // namespace kartova
