#pragma once

#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <gmock/gmock.h>

namespace kartova::test {

/// A carts manager whose every operation is a mock, for code that only talks to the interface.
class MockCartsManager : public CartsManagerProtocol {
public:
    MOCK_METHOD(std::shared_ptr<ActiveCartManagerProtocol>, activeCartManager, (), (override, const));
    MOCK_METHOD(std::shared_ptr<CartsServiceProtocol>, service, (), (override, const));
    MOCK_METHOD(std::shared_ptr<CartAPILayerProtocol>, apiUtility, (), (override, const));
    MOCK_METHOD(std::optional<KartovaUser>, user, (), (override, const));
    MOCK_METHOD(void, setUser, (std::optional<KartovaUser>), (override));
    MOCK_METHOD(std::optional<Cart::ShareStatus>, status, (const Cart&), (override));
    MOCK_METHOD(std::optional<Cart::Permission>, permission, (const Cart&), (override));
    MOCK_METHOD(void, syncCart, (const Json&), (override));
    MOCK_METHOD(void, syncCarts, (), (override));
    MOCK_METHOD(void, change, (Cart::ShareStatus, const Cart&), (override));
    MOCK_METHOD(void, change, (const std::string&, const Cart&), (override));
    MOCK_METHOD(void, changeProductCount, (const Cart&, const Product&, std::int64_t), (override));
    MOCK_METHOD(std::optional<Cart>, fetchCart, (std::int64_t, db::Database*), (override));
    MOCK_METHOD(std::optional<Cart>, fetchCart, (std::int64_t), (override));
    MOCK_METHOD(std::optional<Cart>, fetchActiveCart, (), (override));
    MOCK_METHOD(bool, isActive, (const Cart&), (override));
    MOCK_METHOD(std::optional<db::Results<Cart>>, fetchCarts, (bool), (override));
    MOCK_METHOD(std::optional<Cart>, create, (std::optional<Cart>, bool), (override));
    MOCK_METHOD(void, update, (const Cart&), (override));
    MOCK_METHOD(void, remove, (const Cart&, bool, bool, const std::vector<db::NotificationToken>&), (override));
    MOCK_METHOD(void, setActive, (const Cart&), (override));
    MOCK_METHOD(void, sendOfflineCarts, (), (override));
    MOCK_METHOD(std::int64_t, getCentralProductBasketCount, (const std::string&), (override));
    MOCK_METHOD(std::optional<CartProduct>, updateCartProductOffline, (const Product&, const Cart&, std::int64_t), (override));
    MOCK_METHOD(std::vector<CartProduct>, productsArray, (const Cart&), (override));
    MOCK_METHOD(std::optional<CartProduct>, addCartProduct, (const std::string&, const Cart&, std::int64_t), (override));
    MOCK_METHOD((std::optional<rx::SignalProducer<rx::Unit, KovaError>>), deleteCartProduct, (const std::string&, const Cart&), (override));
    MOCK_METHOD(std::optional<CartProduct>, removeCartProduct, (const std::string&, const Cart&, std::int64_t), (override));
    MOCK_METHOD(db::Results<CartProduct>, fetchCartProducts, (const Cart&), (override));
    MOCK_METHOD(db::Results<CartProduct>, fetchCartProducts, (const Cart&, std::int64_t), (override));
    MOCK_METHOD(std::optional<CartProduct>, fetchCartProduct, (const std::optional<Cart>&, const std::string&, bool), (override));
    MOCK_METHOD(std::optional<CartProduct>, fetchProductFromActiveCart, (const std::string&), (override));
    MOCK_METHOD(void, saveLocally, (const CartProduct&), (override));
    MOCK_METHOD(void, removeLocally, (const CartProduct&), (override));
    MOCK_METHOD((rx::SignalProducer<rx::Unit, KovaError>), sendOfflineProducts, (), (override));
    MOCK_METHOD(std::optional<UserInCartStatus>, status, (const UserInCart&), (override));
    MOCK_METHOD(db::List<UserInCart>, fetchUsers, (const Cart&), (override));
    MOCK_METHOD(std::optional<db::Results<CartProduct>>, fetchAvailabelProducts, (const Cart&), (override));
    MOCK_METHOD(bool, cartDoesNotContainNotAvailableProducts, (const Cart&), (override));
    MOCK_METHOD(DigitalTicketState, digitalTicketState, (const Cart&), (override));
    MOCK_METHOD(std::optional<db::Results<Cart>>, fetchSharedCarts, (), (override));
};

}  // namespace kartova::test
