#pragma once

#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kartova {

/// The basket calls. Ids go into paths as single percent-encoded segments.
class DefaultCartRequests : public URLRequestParameters {
public:
    enum class Case {
        getCart,
        getCartProducts,
        createCart,
        updateProductQuantity,
        updateCart,
        deleteCart,
        deleteProduct,
        shareCart,
        acceptCart,
        updateCartStatus,
        priceByDelivery,
        getCarts,
    };

    static DefaultCartRequests getCart(std::int64_t id);
    static DefaultCartRequests getCartProducts(std::int64_t id);
    /// "uniqLocalId" travels as text here.
    static DefaultCartRequests createCart(const std::string& name, const std::string& uniqLocalId, Json products);
    static DefaultCartRequests updateProductQuantity(std::int64_t cartId, const std::string& productId,
                                                     std::int64_t quanitity);
    /// "uniqLocalId" travels as a number here.
    static DefaultCartRequests updateCart(std::int64_t id, const std::string& name, std::int64_t uniqLocalId);
    static DefaultCartRequests deleteCart(std::int64_t id);
    /// `id` is the line's catalogue product id.
    static DefaultCartRequests deleteProduct(const std::string& id, std::int64_t cartId);
    static DefaultCartRequests shareCart(std::int64_t id, const std::vector<std::string>& userIds,
                                         const std::vector<std::string>& mobilePhones);
    static DefaultCartRequests acceptCart(std::int64_t id);
    static DefaultCartRequests updateCartStatus(std::int64_t id, Cart::ShareStatus status);
    static DefaultCartRequests priceByDelivery(Json products, std::int64_t retailerId);
    static DefaultCartRequests getCarts();

    Case requestCase() const { return case_; }
    std::string path() const override;
    net::HttpMethod requestMethod() const override;
    /// An empty object for the cases without parameters: no query for GET, {} as the body else.
    Json parameters() const override { return parameters_; }

private:
    DefaultCartRequests(Case c, std::string path, Json parameters)
        : case_(c), path_(std::move(path)), parameters_(std::move(parameters)) {}
    Case case_;
    std::string path_;
    Json parameters_;
};

/// The generic cart layer. Id, deletion and flag steps run on the HTTP client's queue with that
/// thread's user-database connection; merges run on the main queue through the carts service.
class DefaultCartAPILayer : public CartAPILayerProtocol {
public:
    rx::SignalProducer<rx::Unit, KovaError> priceByDelivery(const std::vector<BasicCartProduct>& products,
                                                            std::int64_t retailerId) override;
    rx::SignalProducer<rx::Unit, KovaError> updateCart(std::int64_t id, const std::string& name,
                                                       std::int64_t uniqLocalId) override;
    rx::SignalProducer<rx::Unit, KovaError> updateCart(Cart::ShareStatus status, std::int64_t cartId) override;
    rx::SignalProducer<rx::Unit, KovaError> acceptCart(std::int64_t cartId) override;
    rx::SignalProducer<rx::Unit, KovaError> share(const Cart& cart, const std::vector<std::string>& userIds,
                                                  const std::vector<std::string>& mobilePhones) override;
    rx::SignalProducer<rx::Unit, KovaError> deleteCart(const Cart& cart) override;
    rx::SignalProducer<rx::Unit, KovaError> deleteCart(std::int64_t cartId) override;
    rx::SignalProducer<rx::Unit, KovaError> create(const Cart& cart) override;
    rx::SignalProducer<rx::Unit, KovaError> updateCart(const Cart& cart) override;
    rx::SignalProducer<rx::Unit, KovaError> updateQuantity(const CartProduct& line, const Cart& cart) override;
    rx::SignalProducer<rx::Unit, KovaError> getCart(std::int64_t cartId) override;
    rx::SignalProducer<std::vector<Json>, KovaError> getCarts() override;
    rx::SignalProducer<rx::Unit, KovaError> getCartProducts(std::int64_t cartId) override;
    rx::SignalProducer<rx::Unit, KovaError> deleteProduct(const CartProduct& line, const Cart& cart) override;

    /// The flag step after the server took a line's quantity: the line's pending flag is cleared
    /// when it still holds that quantity with the `updatedAt` text read for the request, on the
    /// calling thread's user-database connection.
    static void quantitySent(std::int64_t lineId, const std::string& sentAt, std::int64_t quantity);

    /// The step after the server removed a line: the line's record goes when it is still removed,
    /// on the calling thread's user-database connection.
    static void productDeleted(std::int64_t lineId);
};

}  // namespace kartova
