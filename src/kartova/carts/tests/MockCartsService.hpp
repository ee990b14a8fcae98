#pragma once

#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <gmock/gmock.h>

namespace kartova::test {

/// A carts service whose every operation is a mock, for code that only talks to the interface.
class MockCartsService : public CartsServiceProtocol {
public:
    MOCK_METHOD(void, change, (Cart::ShareStatus, const Cart&), (override));
    MOCK_METHOD(bool, add, (const Cart&), (override));
    MOCK_METHOD(void, resolve, (const Json&, std::int64_t), (override));
    MOCK_METHOD(std::optional<Cart>, fetchCart, (std::int64_t, db::Database*), (override));
    MOCK_METHOD(void, resolve, (const std::vector<Json>&), (override));
    MOCK_METHOD(void, change, (const std::string&, const Cart&), (override));
    MOCK_METHOD(Cart, createUnmanagedCart, (db::Database*), (override));
    MOCK_METHOD(Cart, createCartLocally, (), (override));
    MOCK_METHOD(void, removeLocally, (const Cart&, const std::vector<db::NotificationToken>&), (override));
    MOCK_METHOD(std::optional<Cart>, fetchCart, (std::int64_t), (override));
    MOCK_METHOD(std::optional<db::Results<Cart>>, fetchAllCarts, (), (override));
    MOCK_METHOD(std::optional<db::Results<Cart>>, fetchCarts, (), (override));
    MOCK_METHOD(std::optional<OfflineCarts>, fetchOfflineCarts, (), (override));
    MOCK_METHOD(void, resolveUsers, (const std::optional<std::vector<Json>>&, std::int64_t), (override));
    MOCK_METHOD((rx::SignalProducer<rx::Unit, KovaError>), sendOfflineProducts, (), (override));
    MOCK_METHOD(void, resolveCartProducts, (const std::optional<std::vector<Json>>&, std::int64_t), (override));
    MOCK_METHOD(std::optional<CartProduct>, fetchCartProduct, (const Cart&, const std::string&, bool), (override));
    MOCK_METHOD(CartProduct, createUnmanagedCartProduct, (db::Database*), (override));
    MOCK_METHOD(std::optional<CartProduct>, cartProduct, (const Product&, const Cart&, std::int64_t, bool),
                (override));
    MOCK_METHOD(void, removeLocally, (const CartProduct&), (override));
    MOCK_METHOD(bool, cartContainsNotInStockProducts, (const Cart&), (override));
    MOCK_METHOD(std::vector<std::string>, productIds, (const Cart&), (override));
    MOCK_METHOD(void, saveLocally, (const CartProduct&), (override));
    MOCK_METHOD(void, appendToCart, (const CartProduct&, const Cart&), (override));
};

}  // namespace kartova::test
