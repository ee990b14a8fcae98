#pragma once

#include "demobackend/PriceService.hpp"
#include "demobackend/TestBackend.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// Counts the suggestion replies that have ended: each one reloads sections of the checkout's
/// table (which drops a touch in progress) and redraws its bar, so a test that taps waits until
/// every asked reply is in.
class CountingOrdersLayer : public DefaultOrdersAPILayer {
public:
    rx::SignalProducer<std::vector<std::string>, KovaError> sliderProductsIds(Json products) override {
        ++asked;
        const auto ended = answered;
        return DefaultOrdersAPILayer::sliderProductsIds(std::move(products)).on({.terminated = [ended] { ++*ended; }});
    }
    std::atomic<int> asked{0};
    std::shared_ptr<std::atomic<int>> answered = std::make_shared<std::atomic<int>>(0);
};

/// A small catalogue with one retailer, a signed-in shopper whose active basket (server id 9)
/// the test fills, and the demo backend on loopback: its orders and carts services, and a price
/// service that prices every product the test lists at its catalogue price.
class CheckoutTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
        catalogue_ = db::Database::open();
        ASSERT_NE(catalogue_, nullptr);
        create("Retailer", {{"retailerId", 1}});
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        prices_ = std::make_shared<demo::PriceCatalogueStore>();
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = demo::projectFixturesFolder()});
        backend->addService(demo::makePriceService(prices_));
        ASSERT_TRUE(backend->start());
        Constants::setURL_API(backend->apiURL());
        const auto account = backend->state().createUser("ann@example.com", "pw-1");
        ASSERT_TRUE(account);
        Manager::getKeychain().set(backend->state().issueToken(*account), "userToken");
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
        basket = storeCart(9, "Weekly");
        ActivationService::current()->setActive(*basket);
    }

    void TearDown() override {
        DefaultCheckoutManager::manager().purchaseArray.clear();
        model.reset();
        // A price reply hands its stock rows to a background catalogue write.
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        backend.reset();
        catalogue_.reset();
        BrenmoorScreenTest::TearDown();
    }

    db::Object create(std::string_view type, const Json& fields) {
        db::Object object;
        catalogue_->write([&] { object = catalogue_->create(type, fields, db::UpdatePolicy::modified); });
        return object;
    }

    /// A catalogue product with one variant at `price`, which the backend prices it at too.
    Product item(const std::string& id, double price, Json fields = Json::object(), bool available = true) {
        fields["productId"] = id;
        if (!fields.contains("productName")) fields["productName"] = "Name " + id;
        if (!fields.contains("productIsActive")) fields["productIsActive"] = true;
        if (!fields.contains("productSaleStep")) fields["productSaleStep"] = 1.0;
        fields["productInventoryAvailable"] = available;
        fields["productVariants"] = Json::array({{{"productVariantId", id + "-v1"},
                                                  {"productVariantInventoryPrice", price},
                                                  {"productVariantInventoryAvailable", available}}});
        auto catalogue = prices_->get();
        auto copy = *catalogue;
        copy.prices[id] = price;
        prices_->set(std::move(copy));
        return Product(create("Product", fields));
    }

    static Cart storeCart(std::int64_t cartId, const std::string& name) {
        std::optional<Cart> cart;
        localRealmWriterWithRealm([&](db::Database& database) {
            const auto highest = database.objects<Cart>().max("uniqLocalId");
            const auto local = highest ? highest->asInt().value_or(0) + 1 : 1;
            cart = Cart(database.create("Cart",
                                        {{"uniqLocalId", local}, {"cartId", cartId}, {"name", name},
                                         {"permissionId", "owner"}, {"status", "cart"},
                                         {"createdAt", "2026-12-01T10:00:00.000Z"}},
                                        db::UpdatePolicy::all));
        });
        return *cart;
    }

    /// A basket line appended to the active basket.
    CartProduct line(const std::string& id, std::int64_t quantity, Json fields = Json::object()) {
        std::optional<CartProduct> stored;
        localRealmWriterWithRealm([&](db::Database& database) {
            const auto highest = database.objects<CartProduct>().max("uniqLocalID");
            fields["uniqLocalID"] = highest ? highest->asInt().value_or(0) + 1 : 1;
            fields["cartUniqId"] = basket->uniqLocalId();
            fields["productId"] = id;
            fields["quantity"] = quantity;
            if (!fields.contains("price")) fields["price"] = 1.0;
            if (!fields.contains("productName")) fields["productName"] = "Line " + id;
            if (!fields.contains("productInStock")) fields["productInStock"] = true;
            if (!fields.contains("order")) fields["order"] = static_cast<double>(basket->products().count());
            stored = CartProduct(database.create("CartProduct", fields, db::UpdatePolicy::all));
            basket->products().append(*stored);
        });
        return *stored;
    }

    static void moduleSwitch(std::string_view key, bool on) {
        Manager::defaultsSave(Json(on), key, DataStorageIdentificators::platform);
    }

    /// The active basket's purchase on its checkout page, as the basket's checkout button leaves
    /// it; its model in `model`.
    void enterCheckoutPage() {
        auto purchase = std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
        purchase->createPurchaseObject();
        if (purchase->page().value() != DefaultPurchaseCustomizationLayer::Page::checkout) purchase->nextPage();
        model = purchase->checkoutModel();
    }

    /// A filled checkout of the active basket.
    std::shared_ptr<DefaultCheckoutDataModel> openCheckout(std::optional<UserCreditCard> card = std::nullopt) {
        model = std::make_shared<DefaultCheckoutDataModel>();
        model->setData(1, std::move(card));
        return model;
    }

    /// Runs one price calculation to its end; what it sent.
    std::optional<bool> calculate() {
        std::optional<bool> result;
        model->performPriceCalculation().startWithValues([&](bool applied) { result = applied; });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 10));
        return result;
    }

    std::vector<Json> bodiesOf(std::string_view path) const {
        std::vector<Json> bodies;
        for (const auto& request : backend->requests(path)) bodies.push_back(Json::parse(request.body, nullptr, false));
        return bodies;
    }

    static std::vector<std::string> idsOf(const db::Results<DefaultCheckoutProduct>& products) {
        std::vector<std::string> ids;
        for (const auto& product : products) ids.push_back(product.productID());
        return ids;
    }

    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::unique_ptr<demo::DemoBackend> backend;
    std::optional<Cart> basket;
    std::shared_ptr<DefaultCheckoutDataModel> model;

    /// The smallest basket the backend's price service sells from now on.
    void setMinimumOrder(double amount) {
        auto catalogue = *prices_->get();
        catalogue.minimumOrder = amount;
        prices_->set(std::move(catalogue));
    }

private:
    std::shared_ptr<db::Database> catalogue_;
    std::shared_ptr<demo::PriceCatalogueStore> prices_;
};

}  // namespace kartova::test
