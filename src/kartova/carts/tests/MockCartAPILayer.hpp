#pragma once

#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/pricing/KovaCart.hpp"

#include <gmock/gmock.h>

namespace kartova::test {

/// A cart API layer whose every call is a mock; unset calls answer a producer that completes at
/// once (see completeByDefault).
class MockCartAPILayer : public CartAPILayerProtocol {
public:
    using Producer = rx::SignalProducer<rx::Unit, KovaError>;

    MockCartAPILayer() { completeByDefault(); }

    MOCK_METHOD(Producer, priceByDelivery, (const std::vector<BasicCartProduct>&, std::int64_t), (override));
    MOCK_METHOD(Producer, updateCart, (std::int64_t, const std::string&, std::int64_t), (override));
    MOCK_METHOD(Producer, updateCart, (Cart::ShareStatus, std::int64_t), (override));
    MOCK_METHOD(Producer, acceptCart, (std::int64_t), (override));
    MOCK_METHOD(Producer, share, (const Cart&, const std::vector<std::string>&, const std::vector<std::string>&),
                (override));
    MOCK_METHOD(Producer, deleteCart, (const Cart&), (override));
    MOCK_METHOD(Producer, deleteCart, (std::int64_t), (override));
    MOCK_METHOD(Producer, create, (const Cart&), (override));
    MOCK_METHOD(Producer, updateCart, (const Cart&), (override));
    MOCK_METHOD(Producer, updateQuantity, (const CartProduct&, const Cart&), (override));
    MOCK_METHOD(Producer, getCart, (std::int64_t), (override));
    MOCK_METHOD((rx::SignalProducer<std::vector<Json>, KovaError>), getCarts, (), (override));
    MOCK_METHOD(Producer, getCartProducts, (std::int64_t), (override));
    MOCK_METHOD(Producer, deleteProduct, (const CartProduct&, const Cart&), (override));

    void completeByDefault() {
        using ::testing::_;
        using ::testing::Return;
        ON_CALL(*this, priceByDelivery(_, _)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, updateCart(::testing::An<std::int64_t>(), _, _)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, updateCart(::testing::An<Cart::ShareStatus>(), _)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, acceptCart(_)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, share(_, _, _)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, deleteCart(::testing::An<const Cart&>())).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, deleteCart(::testing::An<std::int64_t>())).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, create(_)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, updateCart(::testing::An<const Cart&>())).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, updateQuantity(_, _)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, getCart(_)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, getCarts()).WillByDefault(Return(rx::SignalProducer<std::vector<Json>, KovaError>::empty()));
        ON_CALL(*this, getCartProducts(_)).WillByDefault(Return(Producer::empty()));
        ON_CALL(*this, deleteProduct(_, _)).WillByDefault(Return(Producer::empty()));
    }
};

}  // namespace kartova::test
