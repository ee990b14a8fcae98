#pragma once

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/DefaultCartsManager.hpp"
#include "kartova/carts/DefaultCartsService.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::cartstest {

/// Remembers the active basket by local id.
class TestActivationService : public ActivationServiceProtocol {
public:
    void setActive(const Cart& cart) override {
        active = cart.uniqLocalId();
        ++setActiveCalls;
    }
    std::optional<Cart> findActive() override { return std::nullopt; }
    std::optional<Cart> findDefaultActive(const std::optional<Cart>&) override { return std::nullopt; }
    bool isActive(const UserAddress&) override { return false; }
    bool isActive(const UserCreditCard&) override { return false; }
    bool isActive(const Cart& cart) override { return active == cart.uniqLocalId(); }

    std::optional<std::int64_t> active;
    int setActiveCalls = 0;
};

/// A cart API layer that records the quantity requests and fails the first `failures` of them.
class RecordingCartAPILayer : public CartAPILayerProtocol {
public:
    using Producer = rx::SignalProducer<rx::Unit, KovaError>;
    Producer priceByDelivery(const std::vector<BasicCartProduct>&, std::int64_t) override { return Producer::empty(); }
    Producer updateCart(std::int64_t, const std::string&, std::int64_t) override { return Producer::empty(); }
    Producer updateCart(Cart::ShareStatus, std::int64_t) override { return Producer::empty(); }
    Producer acceptCart(std::int64_t) override { return Producer::empty(); }
    Producer share(const Cart&, const std::vector<std::string>&, const std::vector<std::string>&) override {
        return Producer::empty();
    }
    Producer deleteCart(const Cart&) override { return Producer::empty(); }
    Producer deleteCart(std::int64_t) override { return Producer::empty(); }
    Producer create(const Cart&) override { return Producer::empty(); }
    Producer updateCart(const Cart&) override { return Producer::empty(); }
    Producer updateQuantity(const CartProduct& line, const Cart&) override {
        const auto productId = line.productId();
        const auto quantity = line.quantity();
        return Producer([this, productId, quantity](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
            sent.emplace_back(productId, quantity);
            if (failures > 0) {
                --failures;
                out.sendFailed(KovaError(std::nullopt, "offline", -1009));
            } else {
                out.sendCompleted();
            }
        });
    }
    Producer getCart(std::int64_t) override { return Producer::empty(); }
    rx::SignalProducer<std::vector<Json>, KovaError> getCarts() override {
        return rx::SignalProducer<std::vector<Json>, KovaError>::empty();
    }
    Producer getCartProducts(std::int64_t) override { return Producer::empty(); }
    Producer deleteProduct(const CartProduct& line, const Cart&) override {
        deleted.push_back(line.productId());
        return Producer::empty();
    }

    std::vector<std::pair<std::string, std::int64_t>> sent;  // main thread only
    std::vector<std::string> deleted;                         // product ids, as asked
    int failures = 0;
};

/// A fresh catalogue and user database, the carts service reached through the real carts
/// manager, a test activation service and the Brenmoor application.
class CartsTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        service = std::make_shared<DefaultCartsService>();
        manager = std::make_shared<DefaultCartsManager>(MetadataManager::productKinds(), std::nullopt,
                                                        layer->apiCustomizationLayer()->cartAPILayer(), service);
        layer->setCartsManager(manager);
        activation = std::make_shared<TestActivationService>();
        ActivationService::set(activation);
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        // The shopper's database, first opened by the line below: its tables from the share's copy.
        if (const auto local = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false)) {
            ASSERT_NE(kartova::test::openDatabase(*local), nullptr);
        }
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    }

    std::shared_ptr<db::Database> userDB() { return Manager::getLocalDB(false); }

    /// A stored basket from its fields.
    Cart storedCart(Json fields) {
        Cart cart;
        userDB()->write([&] {
            cart = Cart(userDB()->create(Cart::schema().className(), fields, db::UpdatePolicy::all));
        });
        return cart;
    }
    /// A stored line appended to the basket.
    CartProduct storedLine(const Cart& cart, Json fields) {
        CartProduct line;
        fields["cartUniqId"] = cart.uniqLocalId();
        userDB()->write([&] {
            line = CartProduct(userDB()->create(CartProduct::schema().className(), fields, db::UpdatePolicy::all));
            cart.products().append(line);
        });
        return line;
    }
    /// A catalogue product with a price on its first variant.
    Product pricedProduct(const std::string& id, double price, std::optional<std::int64_t> maximum = std::nullopt) {
        Json fields{{"productName", "Name " + id}, {"productBrand", "Brand " + id}};
        if (maximum) fields["productMaxQuantity"] = *maximum;
        return product(id, fields, {Json{{"productVariantInventoryPrice", price}}});
    }
    std::vector<Cart> allCarts() {
        std::vector<Cart> carts;
        for (const auto& cart : userDB()->objects<Cart>()) carts.push_back(cart);
        return carts;
    }

    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::shared_ptr<DefaultCartsService> service;
    std::shared_ptr<DefaultCartsManager> manager;
    std::shared_ptr<TestActivationService> activation;
};

}  // namespace kartova::cartstest
