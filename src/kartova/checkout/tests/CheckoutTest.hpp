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
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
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
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "support/SharedDatabase.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
        catalogue_ = openDatabase();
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
        // The shopper's database, first opened by the line below: its tables from the share's copy.
        if (const auto local = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false)) {
            ASSERT_NE(kartova::test::openDatabase(*local), nullptr);
        }
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
        basket = storeCart(9, "Weekly");
        ActivationService::current()->setActive(*basket);
        // The activation's answer rewrites the shopper's record with the server's: what a test
        // writes to the record itself comes after it, or the answer could land over it.
        ASSERT_TRUE(runUntil([] {
            const auto user = Manager::DBGetCurrentUser(false);
            return user && user->profile().has_value();
        }, 10));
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
        // The backend knows a weighed product's step as its catalogue does.
        if (const double step = fields["productSaleStep"].get<double>(); step > 0) copy.saleSteps[id] = step;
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

    /// The active basket's checkout page pushed over another page, as the basket's checkout button
    /// leaves it; its model in `model`.
    std::shared_ptr<PurchaseCheckoutViewController> pushCheckoutPage() {
        enterCheckoutPage();
        show(std::make_shared<ui::ViewController>(), Container::navigation);
        auto screen = std::make_shared<PurchaseCheckoutViewController>();
        navigation()->pushViewController(screen, false);
        return screen;
    }
    /// The active basket's checkout page on its own, with its first price call answered.
    std::shared_ptr<PurchaseCheckoutViewController> showCheckoutPage() {
        enterCheckoutPage();
        auto screen = show(std::make_shared<PurchaseCheckoutViewController>());
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
        return screen;
    }
    /// The pushed page with its first price call answered.
    std::shared_ptr<PurchaseCheckoutViewController> openCheckoutPage() {
        auto screen = pushCheckoutPage();
        settle();
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
        settle();
        return screen;
    }

    /// A filled checkout of the active basket.
    std::shared_ptr<DefaultCheckoutDataModel> openCheckout(std::optional<UserCreditCard> card = std::nullopt) {
        model = std::make_shared<DefaultCheckoutDataModel>();
        model->setData(1, std::move(card));
        return model;
    }

    /// A filled checkout with empty shipping details, first in the checkout manager's list.
    void openShippingCheckout() {
        openCheckout();
        model->shippingDetails = DefaultCheckoutShippingData{};
        auto& purchases = DefaultCheckoutManager::manager().purchaseArray;
        purchases.insert(purchases.begin(), model);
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

    /// A packaged line counts its pieces; a weighed line (its ordered count in 0.1 kg sale steps)
    /// counts once, however much it weighs, in English and in Hebrew. `makeView` builds the view
    /// that counts (its `setData()` and `itemsCountLabel`) for the checkout of each case.
    template <class MakeView>
    void expectAWeighedLineCountsOnce(MakeView makeView) {
        item("pack", 2.0);
        item("apples", 9.9, {{"productMeasure", 1}, {"productSaleStep", 0.1}});
        item("pears", 7.5, {{"productMeasure", 1}, {"productSaleStep", 0.1}});
        struct Case {
            std::vector<std::pair<std::string, std::int64_t>> lines;
            const char* english;
            const char* hebrew;
        };
        const Case cases[] = {
            {{{"pack", 3}}, "3 items", "3 פריטים"},
            {{{"apples", 15}}, "1 items", "1 פריטים"},
            {{{"pears", 5}}, "1 items", "1 פריטים"},
            {{{"pack", 3}, {"apples", 15}, {"pears", 5}}, "5 items", "5 פריטים"},
        };
        for (const auto& c : cases) {
            // Each case starts from an empty basket and an empty checkout.
            localRealmWriterWithRealm([](db::Database& database) { database.deleteAll<CartProduct>(); });
            if (model) {
                if (auto store = model->getCheckoutRealm()) store->write([&] { store->deleteAll<DefaultCheckoutProduct>(); });
            }
            for (const auto& [id, count] : c.lines) line(id, count);
            openCheckout();
            DefaultCheckoutManager::manager().purchaseArray = {model};
            const auto view = makeView();
            ASSERT_NE(view, nullptr);
            speak("en");
            view->setData();
            drain();
            EXPECT_EQ(view->itemsCountLabel->text(), c.english);
            speak("he");
            drain();
            EXPECT_EQ(view->itemsCountLabel->text(), c.hebrew);
            speak("en");
        }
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
