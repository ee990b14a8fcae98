#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/Cart.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kartova {

class BasicCartProduct;

/// The backend calls about baskets ("carts"). Each producer sends its request when started and
/// applies the answer to the user database (merge, server id, deletion, pending flag).
class CartAPILayerProtocol {
public:
    virtual ~CartAPILayerProtocol() = default;

    virtual rx::SignalProducer<rx::Unit, KovaError> priceByDelivery(const std::vector<BasicCartProduct>& products,
                                                                    std::int64_t retailerId) = 0;
    /// Sends one empty value, then completes.
    virtual rx::SignalProducer<rx::Unit, KovaError> updateCart(std::int64_t id, const std::string& name,
                                                               std::int64_t uniqLocalId) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> updateCart(Cart::ShareStatus status, std::int64_t cartId) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> acceptCart(std::int64_t cartId) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> share(const Cart& cart, const std::vector<std::string>& userIds,
                                                          const std::vector<std::string>& mobilePhones) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteCart(const Cart& cart) = 0;
    /// Sends one empty value, then completes; the local side is the caller's.
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteCart(std::int64_t cartId) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> create(const Cart& cart) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> updateCart(const Cart& cart) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> updateQuantity(const CartProduct& line, const Cart& cart) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> getCart(std::int64_t cartId) = 0;
    /// The user's baskets as the server lists them, each with "uniqLocalId" set from "cartId".
    virtual rx::SignalProducer<std::vector<Json>, KovaError> getCarts() = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> getCartProducts(std::int64_t cartId) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteProduct(const CartProduct& line, const Cart& cart) = 0;
};

}  // namespace kartova
