#pragma once

#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/ProductKindsProtocol.hpp"
#include "kartova/user/KartovaUser.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// The carts manager of the generic variant: every change is made in the user database first
/// and flagged; server calls are started and not waited for, and the offline senders resend
/// whatever is still flagged. Lives on the main thread.
class DefaultCartsManager : public CartsManagerProtocol, public std::enable_shared_from_this<DefaultCartsManager> {
public:
    /// The default carts service and active-cart manager; no API layer and no user. Without the
    /// product kinds no product counts as a digital ticket.
    DefaultCartsManager();
    /// Stores what tells the kinds of products apart (the product metadata), the user (and starts
    /// watching it) and the API layer (none: server calls skipped).
    DefaultCartsManager(std::shared_ptr<const ProductKindsProtocol> productKinds, std::optional<KartovaUser> user,
                        std::shared_ptr<CartAPILayerProtocol> apiUtility);
    /// The same with a given carts service (a variant's, or a test's).
    DefaultCartsManager(std::shared_ptr<const ProductKindsProtocol> productKinds, std::optional<KartovaUser> user,
                        std::shared_ptr<CartAPILayerProtocol> apiUtility, std::shared_ptr<CartsServiceProtocol> service);
    ~DefaultCartsManager() override;
    DefaultCartsManager(const DefaultCartsManager&) = delete;
    DefaultCartsManager& operator=(const DefaultCartsManager&) = delete;

    std::shared_ptr<ActiveCartManagerProtocol> activeCartManager() const override;
    std::shared_ptr<CartsServiceProtocol> service() const override;
    std::shared_ptr<CartAPILayerProtocol> apiUtility() const override;
    std::optional<KartovaUser> user() const override;
    /// Stores the user and watches its record until it is deleted or invalidated.
    void setUser(std::optional<KartovaUser> user) override;
    /// Whether the watch on the user's record is running.
    bool isWatchingUser() const;

    std::optional<Cart::ShareStatus> status(const Cart& cart) override;
    std::optional<Cart::Permission> permission(const Cart& cart) override;
    void syncCart(const Json& cart) override;
    void syncCarts() override;
    void change(Cart::ShareStatus status, const Cart& cart) override;
    void change(const std::string& name, const Cart& cart) override;
    void changeProductCount(const Cart& cart, const Product& product, std::int64_t count) override;
    std::optional<Cart> fetchCart(std::int64_t cartId, db::Database* database) override;
    std::optional<Cart> fetchCart(std::int64_t cartId) override;
    std::optional<Cart> fetchActiveCart() override;
    bool isActive(const Cart& cart) override;
    std::optional<db::Results<Cart>> fetchCarts(bool createIfNeeded) override;
    std::optional<Cart> create(std::optional<Cart> cart, bool pushToServer) override;
    void update(const Cart& cart) override;
    void remove(const Cart& cart, bool createIfNeeded, bool pushToServer,
                const std::vector<db::NotificationToken>& withoutNotifying) override;
    void setActive(const Cart& cart) override;
    void sendOfflineCarts() override;
    std::int64_t getCentralProductBasketCount(const std::string& productId) override;
    std::optional<CartProduct> updateCartProductOffline(const Product& product, const Cart& cart,
                                                        std::int64_t quantity) override;
    std::vector<CartProduct> productsArray(const Cart& cart) override;
    std::optional<CartProduct> addCartProduct(const std::string& productId, const Cart& cart,
                                              std::int64_t quantity) override;
    std::optional<rx::SignalProducer<rx::Unit, KovaError>> deleteCartProduct(const std::string& productId,
                                                                            const Cart& cart) override;
    std::optional<CartProduct> removeCartProduct(const std::string& productId, const Cart& cart,
                                                 std::int64_t quantity) override;
    db::Results<CartProduct> fetchCartProducts(const Cart& cart) override;
    /// The lines of `cart` (not flagged deleted, by "order") held by the user with server id
    /// `sourceId`.
    db::Results<CartProduct> fetchCartProducts(const Cart& cart, std::int64_t sourceId) override;
    std::optional<CartProduct> fetchCartProduct(const std::optional<Cart>& cart, const std::string& productId,
                                                bool ignoreDeleted) override;
    /// The active basket's line of the product, unless flagged deleted.
    std::optional<CartProduct> fetchProductFromActiveCart(const std::string& productId) override;
    void saveLocally(const CartProduct& cartProduct) override;
    void removeLocally(const CartProduct& cartProduct) override;
    rx::SignalProducer<rx::Unit, KovaError> sendOfflineProducts() override;
    std::optional<UserInCartStatus> status(const UserInCart& user) override;
    db::List<UserInCart> fetchUsers(const Cart& cart) override;
    std::optional<db::Results<CartProduct>> fetchAvailabelProducts(const Cart& cart) override;
    bool cartDoesNotContainNotAvailableProducts(const Cart& cart) override;
    DigitalTicketState digitalTicketState(const Cart& cart) override;
    std::optional<db::Results<Cart>> fetchSharedCarts() override;

private:
    void observe(const std::optional<KartovaUser>& user);
    void setNewCartAsActive(bool createIfNeeded);
    /// Starts the server creation of a basket (nothing without an API layer).
    void startCreate(const Cart& cart);
    /// Deletes a basket the server never knew, with its lines.
    void drop(const Cart& cart);

    std::shared_ptr<ActiveCartManagerProtocol> activeCartManager_;
    std::shared_ptr<CartsServiceProtocol> service_;
    std::shared_ptr<CartAPILayerProtocol> apiUtility_;
    std::optional<KartovaUser> user_;
    std::optional<db::NotificationToken> userToken_;
    std::shared_ptr<const ProductKindsProtocol> productKinds_;
};

}  // namespace kartova
