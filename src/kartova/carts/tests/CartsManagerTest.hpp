#pragma once

#include "MockCartAPILayer.hpp"
#include "MockCartsService.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/DefaultCartsManager.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// An event manager that keeps the rename events it is told of.
class RecordingEventManager : public KovaEventManager {
public:
    void renameCart(const Json& data) override { renames.push_back(data); }
    std::vector<Json> renames;
};

class RecordingEventLayer : public EventCustomizationLayerProtocol {
public:
    std::string getPrefixForUserId() const override { return {}; }
    std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return events; }
    std::shared_ptr<RecordingEventManager> events = std::make_shared<RecordingEventManager>();
};

class CartsTestLayer : public apitest::TestCustomizationLayer {
public:
    CartsTestLayer() {
        eventLayer = std::make_shared<RecordingEventLayer>();
        eventMangerCustomizationLayer_ = eventLayer;
    }
    std::shared_ptr<RecordingEventLayer> eventLayer;
};

/// A catalogue and a user database per test, a carts manager on a mock carts service (whose
/// default actions read and write the user database the simple way the service does), mock
/// cart API layer, and a recording event manager.
class CartsManagerTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer = std::make_shared<CartsTestLayer>();
        CustomizationLayer::set(layer);
        api = std::make_shared<::testing::NiceMock<MockCartAPILayer>>();
        layer->apiCustomizationLayer()->setCartAPILayer(api);
        service = std::make_shared<::testing::NiceMock<MockCartsService>>();
        useDatabase(*service);
    }

    void TearDown() override {
        manager.reset();
        CatalogTest::TearDown();
    }

    /// The manager under test, also the global carts manager.
    std::shared_ptr<DefaultCartsManager> makeManager(std::optional<KartovaUser> user,
                                                     std::shared_ptr<CartAPILayerProtocol> apiLayer) {
        manager = std::make_shared<DefaultCartsManager>(MetadataManager::productKinds(), std::move(user),
                                                        std::move(apiLayer), service);
        layer->setCartsManager(manager);
        return manager;
    }
    std::shared_ptr<DefaultCartsManager> makeManager() { return makeManager(storeUser(), api); }

    static std::shared_ptr<db::Database> userDB() { return Manager::getLocalDB(); }

    /// A signed-in user with an active section (fields of ActiveUserSection in `active`).
    static KartovaUser storeUser(std::int64_t id = 7, Json active = Json::object()) {
        std::optional<KartovaUser> user;
        localRealmWriterWithRealm([&](db::Database& database) {
            user = KartovaUser(database.create(
                "KartovaUser", {{"userID", id}, {"active", active}, {"profile", {{"externalId", "e-7"}}}},
                db::UpdatePolicy::all));
        });
        return *user;
    }

    /// A stored basket; `uniqLocalId` defaults to the next free one.
    static Cart storeCart(Json fields = Json::object()) {
        if (!fields.contains("uniqLocalId")) fields["uniqLocalId"] = nextCartId();
        if (!fields.contains("permissionId")) fields["permissionId"] = "owner";
        if (!fields.contains("createdAt")) fields["createdAt"] = "2026-12-01T10:00:00.000Z";
        std::optional<Cart> cart;
        localRealmWriterWithRealm(
            [&](db::Database& database) { cart = Cart(database.create("Cart", fields, db::UpdatePolicy::all)); });
        return *cart;
    }

    /// A stored line appended to the basket.
    static CartProduct storeLine(const Cart& cart, Json fields) {
        if (!fields.contains("uniqLocalID")) fields["uniqLocalID"] = nextLineId();
        fields["cartUniqId"] = cart.uniqLocalId();
        std::optional<CartProduct> line;
        localRealmWriterWithRealm([&](db::Database& database) {
            line = CartProduct(database.create("CartProduct", fields, db::UpdatePolicy::all));
            cart.products().append(*line);
        });
        return *line;
    }

    template <class T>
    static void write(T record, const std::function<void(T&)>& change) {
        localRealmWriter([&] { change(record); });
    }

    /// A catalogue product with a priced, available variant unless the fields say otherwise.
    Product catalogProduct(const std::string& id, Json fields = Json::object(), Json variant = Json::object()) {
        if (!fields.contains("productIsActive")) fields["productIsActive"] = true;
        if (!fields.contains("productName")) fields["productName"] = "Name " + id;
        if (!fields.contains("productBrand")) fields["productBrand"] = "Brand";
        if (!variant.contains("productVariantInventoryPrice")) variant["productVariantInventoryPrice"] = 2.5;
        if (!variant.contains("productVariantInventoryAvailable")) variant["productVariantInventoryAvailable"] = true;
        return product(id, fields, {variant});
    }

    static std::int64_t nextCartId() {
        const auto highest = userDB()->objects<Cart>().max("uniqLocalId");
        return highest ? highest->asInt().value_or(0) + 1 : 1;
    }
    static std::int64_t nextLineId() {
        const auto highest = userDB()->objects<CartProduct>().max("uniqLocalID");
        return highest ? highest->asInt().value_or(0) + 1 : 1;
    }

    static std::vector<std::int64_t> localIds(const db::Results<Cart>& carts) {
        std::vector<std::int64_t> ids;
        for (const auto& cart : carts) ids.push_back(cart.uniqLocalId());
        return ids;
    }

    /// The mock service's default actions: the plain reads and writes of the user database.
    static void useDatabase(::testing::NiceMock<MockCartsService>& mock) {
        using ::testing::_;
        using ::testing::Invoke;
        ON_CALL(mock, fetchCart(_, _)).WillByDefault(Invoke([](std::int64_t id, db::Database*) {
            return userDB()->objects<Cart>().filter("deleted == false AND cartId == %ld", id).first();
        }));
        ON_CALL(mock, fetchCart(_)).WillByDefault(Invoke([](std::int64_t id) {
            return userDB()->objects<Cart>().filter("deleted == false AND cartId == %ld", id).first();
        }));
        ON_CALL(mock, fetchCarts()).WillByDefault(Invoke([] {
            return std::optional(userDB()->objects<Cart>().filter("deleted == false").sorted(
                {{"createdAt", true}, {"uniqLocalId", true}}));
        }));
        ON_CALL(mock, createCartLocally()).WillByDefault(Invoke([] {
            return storeCart({{"needUpdate", true}, {"status", "cart"}, {"userId", 0}});
        }));
        ON_CALL(mock, add(_)).WillByDefault(Invoke([](const Cart& cart) {
            auto record = cart;
            return localRealmWriterWithRealm([&](db::Database& database) { database.add(record, db::UpdatePolicy::all); });
        }));
        ON_CALL(mock, removeLocally(::testing::An<const Cart&>(), _))
            .WillByDefault(Invoke([](const Cart& cart, const std::vector<db::NotificationToken>& tokens) {
                auto record = cart;
                localRealmWriter(tokens, [&] {
                    record.set("deleted", true);
                    record.set("needUpdate", false);
                });
            }));
        ON_CALL(mock, fetchOfflineCarts()).WillByDefault(Invoke([] {
            const auto all = userDB()->objects<Cart>();
            return std::optional(OfflineCarts{all.filter("cartId == -1"),
                                              all.filter("deleted == true && needUpdate == true"),
                                              all.filter("needUpdate == true AND deleted == false")});
        }));
        ON_CALL(mock, fetchCartProduct(_, _, _))
            .WillByDefault(Invoke([](const Cart& cart, const std::string& id, bool ignoreDeleted) {
                auto lines = cart.products().asResults();
                if (!ignoreDeleted) lines = lines.filter("deleted == false");
                return lines.sorted("order").filter("productId == %@", id).first();
            }));
        ON_CALL(mock, createUnmanagedCartProduct(_)).WillByDefault(Invoke([](db::Database*) {
            CartProduct line;
            line.set("uniqLocalID", nextLineId());
            line.set("needUpdate", true);
            return line;
        }));
        ON_CALL(mock, cartProduct(_, _, _, _))
            .WillByDefault(Invoke([](const Product& product, const Cart& cart, std::int64_t quantity,
                                     bool needUpdate) -> std::optional<CartProduct> {
                const auto variants = product.productVariants();
                if (quantity == 0 || variants.isEmpty() || !variants[0].productVariantInventoryPrice()) {
                    return std::nullopt;
                }
                CartProduct line;
                line.set("uniqLocalID", nextLineId());
                line.set("productId", product.productId());
                line.set("cartUniqId", cart.uniqLocalId());
                line.set("quantity", quantity);
                line.set("price", *variants[0].productVariantInventoryPrice());
                line.set("needUpdate", needUpdate);
                localRealmWriter([&] { cart.products().append(line); });
                return line;
            }));
        ON_CALL(mock, removeLocally(::testing::An<const CartProduct&>()))
            .WillByDefault(Invoke([](const CartProduct& line) {
                auto record = line;
                localRealmWriter([&] {
                    record.set("deleted", true);
                    record.set("quantity", std::int64_t{0});
                    record.set("needUpdate", true);
                });
            }));
        ON_CALL(mock, appendToCart(_, _)).WillByDefault(Invoke([](const CartProduct& line, const Cart& cart) {
            localRealmWriter([&] { cart.products().append(line); });
        }));
        ON_CALL(mock, productIds(_)).WillByDefault(Invoke([](const Cart& cart) {
            std::vector<std::string> ids;
            for (const auto& line : cart.products()) ids.push_back(line.productId());
            return ids;
        }));
    }

    std::shared_ptr<CartsTestLayer> layer;
    std::shared_ptr<::testing::NiceMock<MockCartAPILayer>> api;
    std::shared_ptr<::testing::NiceMock<MockCartsService>> service;
    std::shared_ptr<DefaultCartsManager> manager;
};

}  // namespace kartova::test
