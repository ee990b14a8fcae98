// The online calculator against the demo backend's "carts/price", over the same catalogue file
// the offline calculator reads: both roads must give the same summaries.
#include "kartova/carts/Cart.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/pricing/OnlineCartCalculator.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "objectdb/Database.hpp"

#include "PricingTestSupport.hpp"
#include "CatalogGenerator.hpp"
#include "demobackend/PriceService.hpp"
#include "demobackend/TestBackend.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

constexpr double kPast = dispatch::ManualClock::kDefaultWallStart - 86400;

Json promotion(const std::string& id, std::int64_t type, const std::string& attributes, double endDate,
               double startDate = 0, std::int64_t priority = 0) {
    return {{"promotionId", id},
            {"promotionType", type},
            {"promotionAttributes", attributes},
            {"promotionStartDate", startDate},
            {"promotionEndDate", endDate},
            {"promotionPriority", priority}};
}

constexpr const char* kHalfOffSecond = R"({"buyUnits": 1, "getUnits": 2, "discount": 50})";

struct Basket {
    const char* name;
    std::vector<BasicCartProduct> lines;
};

void PrintTo(const Basket& b, std::ostream* os) { *os << b.name; }

/// A basket and what the device prices it at; the server answers the same in whole cents.
struct PricedBasket {
    const char* what;
    std::vector<BasicCartProduct> lines;
    double total;
    double final;
};

class PricingDemoBackendTest : public pricingtest::PricingBackendTest, public ::testing::WithParamInterface<Basket> {
protected:
    void SetUp() override {
        PricingBackendTest::SetUp();
        using pricingtest::kFuture;
        retailer(1);
        retailer(2);
        item("milk", 1.20, {promotion("np", 1, R"({"price": "0.99"})", kFuture)});
        item("bread", 2.50, {promotion("x-for-y", 2, R"({"units": 3, "price": "6"})", kFuture)});
        item("cheese", 4.00, {promotion("x-get-y", 3, R"({"buyUnits": 2, "getUnits": 1})", kFuture)});
        item("tea", 3.00, {promotion("pct", 5, R"({"buyUnits": 1, "getUnits": 2, "discount": 50})", kFuture)});
        item("jam", 5.00, {promotion("old", 1, R"({"price": "1"})", kPast)});
        item("soap", 2.00, {}, /*available=*/false);
        item("coffee", 7.00);
        // Sold by weight: a kilogram price, a basket counting 100 g (250 g) steps.
        const Json byWeight{{"productMeasure", 1}, {"productSaleStep", 0.1}};
        item("cod", 27.37, {}, true, byWeight);
        item("salmon", 80.00, {promotion("salmon-pct", 5, R"({"buyUnits": 1, "getUnits": 2, "discount": 50})", kFuture)},
             true, byWeight);
        item("beef", 60.00, {promotion("beef-np", 1, R"({"price": "45"})", kFuture)}, true,
             {{"productMeasure", 1}, {"productSaleStep", 0.25}});

        // A new price from tomorrow; two promotions of the same terms; a new price and a
        // promotion over two products, the new price first by priority.
        const double tomorrow = dispatch::ManualClock::kDefaultWallStart + 86400;
        item("steak", 80.00, {promotion("steak-later", 1, R"({"price": "54.59"})", tomorrow + 7 * 86400, tomorrow)});
        item("rolls", 2.50, {promotion("rolls-a", 5, kHalfOffSecond, kFuture), promotion("rolls-b", 5, kHalfOffSecond, kFuture)});
        const Json both = promotion("pair-half", 5, kHalfOffSecond, kFuture, 0, 1);
        item("apples", 2.50, {both});
        item("berries", 2.50, {promotion("berries-np", 1, R"({"price": "1.00"})", kFuture, 0, 0), both});

        // The backend reads the catalogue file the SDK prices from offline.
        const double now = dispatch::DispatchQueue::main().clockPtr()->wallTime();
        auto catalogue = demo::loadPriceCatalogue(root() / "catalog.kdb", now);
        ASSERT_TRUE(catalogue.has_value());
        store_ = std::make_shared<demo::PriceCatalogueStore>(std::move(*catalogue));
        backend_ = std::make_unique<demo::DemoBackend>(demo::BackendOptions{.dataFolder = demo::projectFixturesFolder()});
        backend_->addService(demo::makePriceService(store_));
        ASSERT_TRUE(backend_->start());
        Constants::setURL_API(backend_->apiURL());
    }

    void TearDown() override {
        backend_.reset();
        PricingBackendTest::TearDown();
    }

    KovaCartPrices online(const std::vector<BasicCartProduct>& lines) {
        auto calculator = std::make_shared<OnlineCartCalculator>();
        calculator->set({{1, DeliveryMethods::homeDelivery}, {2, DeliveryMethods::pickUpInStore}});
        std::optional<KovaCartPrices> prices;
        std::optional<KovaError> error;
        calculator->compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
            .value = [&](const KovaCartPrices& p) { prices = p; },
            .failed = [&](const KovaError& e) { error = e; },
        }));
        EXPECT_TRUE(runUntil([&] { return prices.has_value() || error.has_value(); }, 10));
        EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
        return prices.value_or(KovaCartPrices{});
    }

    KovaCartPrices offline(const std::vector<BasicCartProduct>& lines) {
        auto calculator = std::make_shared<OfflineCartCalculator>();
        calculator->set(std::map<std::int64_t, DeliveryMethods>{});
        return calculator->calculate(lines).value_or(KovaCartPrices{});
    }

    void expectPricedAlikeOnBothRoads(const std::vector<PricedBasket>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const auto onDevice = offline(c.lines);
            ASSERT_EQ(onDevice.count(1), 1u);
            EXPECT_NEAR(onDevice.at(1).total, c.total, 1e-9);
            EXPECT_NEAR(onDevice.at(1).final, c.final, 1e-9);
            const auto byServer = online(c.lines);
            ASSERT_EQ(byServer.count(1), 1u);
            EXPECT_DOUBLE_EQ(byServer.at(1).total, std::round(c.total * 100) / 100);
            EXPECT_DOUBLE_EQ(byServer.at(1).final, std::round(c.final * 100) / 100);
        }
    }

    std::shared_ptr<demo::PriceCatalogueStore> store_;
    std::unique_ptr<demo::DemoBackend> backend_;
};

TEST_P(PricingDemoBackendTest, OnlineSummariesEqualOfflineOnes) {
    const auto& lines = GetParam().lines;
    const auto byServer = online(lines);
    const auto onDevice = offline(lines);
    ASSERT_EQ(byServer.size(), 2u);
    ASSERT_EQ(onDevice.size(), 2u);
    for (const std::int64_t retailerId : {1, 2}) {
        SCOPED_TRACE(retailerId);
        const auto& server = byServer.at(retailerId);
        const auto& device = onDevice.at(retailerId);
        // The server answers whole cents; the device keeps the sum's binary digits.
        constexpr double halfCent = 0.005;
        EXPECT_NEAR(server.total, device.total, halfCent);
        EXPECT_NEAR(server.final, device.final, halfCent);
        EXPECT_NEAR(server.discount, device.discount, halfCent);
        EXPECT_NEAR(server.delivery, device.delivery, halfCent);
        EXPECT_EQ(server.canPurchase, device.canPurchase);
    }
    // One request per retailer, each with every line the catalogue knows.
    const auto posted = backend_->requests("/api/carts/price");
    ASSERT_EQ(posted.size(), 2u);
    for (const auto& request : posted) {
        const Json body = Json::parse(request.body);
        std::size_t known = 0;
        for (const auto& line : lines) known += line.productId != "unknown" ? 1 : 0;
        EXPECT_EQ(body["products"].size(), known);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pricing, PricingDemoBackendTest,
    ::testing::Values(Basket{"everyKind", {{"milk", 2}, {"bread", 4}, {"cheese", 3}, {"tea", 3}, {"coffee", 1}}},
                      Basket{"expiredUnavailableUnknown", {{"jam", 2}, {"soap", 1}, {"unknown", 1}, {"milk", 1}}},
                      Basket{"tooFewForOffers", {{"bread", 2}, {"cheese", 2}, {"tea", 1}}},
                      Basket{"empty", {}},
                      Basket{"weighedAlone", {{"cod", 1}}},
                      Basket{"weighedAmongPieces", {{"milk", 2}, {"cod", 3}, {"coffee", 1}}},
                      Basket{"weighedWithPromotions", {{"salmon", 4}, {"beef", 2}, {"tea", 3}, {"cod", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The backend takes a basket's promotions as the device does: only those started, each set of
// terms once, product by product in catalogue order, each product's by priority.
TEST_F(PricingDemoBackendTest, ThePromotionsABasketRunsAreTheDevicesOnBothRoads) {
    expectPricedAlikeOnBothRoads({
        {"a new price from tomorrow", {{"steak", 8}}, 640.00, 640.00},
        {"two promotions of the same terms", {{"rolls", 4}}, 10.00, 7.50},
        {"overlapping promotions", {{"apples", 1}, {"berries", 2}}, 7.50, 4.50},
        {"overlapping, the basket in the other order", {{"berries", 2}, {"apples", 1}}, 7.50, 4.50},
    });
}

TEST_F(PricingDemoBackendTest, SummaryOfEveryKindIsTheEngines) {
    // 2 x 0.99 + (6 + 2.50) + 2 x 4 + (1.50 + 2 x 3) + 7, before offers 2.40 + 10 + 12 + 9 + 7.
    const auto prices = online({{"milk", 2}, {"bread", 4}, {"cheese", 3}, {"tea", 3}, {"coffee", 1}});
    ASSERT_EQ(prices.count(1), 1u);
    EXPECT_NEAR(prices.at(1).final, 32.98, 1e-9);
    EXPECT_NEAR(prices.at(1).total, 40.40, 1e-9);
    EXPECT_TRUE(prices.at(1).canPurchase);
}

// A weighed line costs its kilogram price times its weight on both roads: the device keeps the
// exact sum, the server answers it in whole agorot.
TEST_F(PricingDemoBackendTest, WeighedLinesCostTheirKilogramPriceTimesTheirWeight) {
    expectPricedAlikeOnBothRoads({
        // 0.1 kg at 27.37.
        {"alone", {{"cod", 1}}, 2.737, 2.737},
        // 0.3 kg at 27.37, two milks at their new price 0.99, a coffee.
        {"among pieces", {{"milk", 2}, {"cod", 3}, {"coffee", 1}}, 8.211 + 2.40 + 7, 8.211 + 1.98 + 7},
        // Four 100 g steps at 80 a kilogram, every second one half off.
        {"percent off", {{"salmon", 4}}, 32, 24},
        // Two 250 g steps at 60 a kilogram, its new price 45 a kilogram.
        {"new kilogram price", {{"beef", 2}}, 30, 22.5},
    });
    // The call still names whole sale steps and the step they are of.
    const auto posted = backend_->requests("/api/carts/price");
    ASSERT_FALSE(posted.empty());
    const Json first = Json::parse(posted.front().body);
    const auto& cod = first["products"].at(0);
    EXPECT_EQ(cod["productId"], "cod");
    EXPECT_EQ(cod["quantity"], "1");
    EXPECT_EQ(cod["productSaleStep"], 0.1);
    EXPECT_EQ(cod["productMeasure"], 1);
}

TEST_F(PricingDemoBackendTest, BackendCatalogueChangeReachesTheNextCall) {
    demo::PriceCatalogue changed = *store_->get();
    changed.prices["coffee"] = 9.0;
    store_->set(changed);
    EXPECT_DOUBLE_EQ(online({{"coffee", 2}}).at(2).final, 18.0);
}

// A basket is priced by the engine the basket panel builds: online for a delivery home to the
// shopper's active address, and on the device, which the engine gives no delivery method. The
// backend prices such a basket as the device does, delivery fee included, so the panel's total
// does not drop or jump when the backend goes away or comes back.
TEST_F(PricingDemoBackendTest, TheBasketEnginesTwoRoadsAgreeOnTheDeliveryFeeAndTheTotal) {
    auto users = Manager::getLocalDB();
    ASSERT_NE(users, nullptr);
    users->write([&] {
        users->create("KartovaUser", {{"userID", 5}, {"activeAddress", {{"addressId", 401}}}}, db::UpdatePolicy::modified);
    });
    const auto engine = std::make_shared<BasicCartCalculatorEngine>(Cart());
    const struct {
        const char* what;
        std::vector<BasicCartProduct> lines;
    } cases[] = {
        {"under fifty", {{"milk", 2}, {"coffee", 1}}},
        {"over fifty", {{"steak", 1}, {"coffee", 2}}},
        {"weighed, with offers", {{"salmon", 4}, {"bread", 4}, {"beef", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<KovaCartPrices> byServer;
        engine->getOnlineCalilator()->compute(c.lines).start(rx::Observer<KovaCartPrices, KovaError>({
            .value = [&](const KovaCartPrices& p) { byServer = p; },
        }));
        ASSERT_TRUE(runUntil([&] { return byServer.has_value(); }, 10));
        const auto onDevice = engine->getOfflineCalculator()->calculate(c.lines).value_or(KovaCartPrices{});
        ASSERT_EQ(byServer->count(1), 1u);
        ASSERT_EQ(onDevice.count(1), 1u);
        constexpr double halfCent = 0.005;
        EXPECT_NEAR(byServer->at(1).delivery, onDevice.at(1).delivery, halfCent);
        EXPECT_NEAR(byServer->at(1).final, onDevice.at(1).final, halfCent);
        EXPECT_NEAR(byServer->at(1).total, onDevice.at(1).total, halfCent);
    }
    // The price calls did name the address to deliver to.
    const auto posted = backend_->requests("/api/carts/price");
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(Json::parse(posted.front().body)["deliveryInfo"], (Json{{"method", "address"}, {"objectId", 401}}));
}

// Generated catalogues of promotions that overlap, repeat one another's terms, have not started
// or have ended, and generated baskets of them: the backend prices each as the device does.
class GeneratedPromotionsPricingTest : public pricingtest::PricingBackendTest {
protected:
    void SetUp() override {
        PricingBackendTest::SetUp();
        retailer(1);
        serveBackend();
    }

    // Terms of one of the kinds the engine prices, in the catalogue's attribute text.
    static std::pair<std::int64_t, std::string> terms(std::mt19937& random) {
        const auto upTo = [&](int most) { return std::uniform_int_distribution<int>(1, most)(random); };
        const auto money = [&](int mostCents) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", upTo(mostCents) / 100.0);
            return std::string(text);
        };
        switch (upTo(4)) {
        case 1: return {1, Json{{"price", money(2000)}}.dump()};
        case 2: return {2, Json{{"units", upTo(3) + 1}, {"price", money(3000)}}.dump()};
        case 3: return {3, Json{{"buyUnits", upTo(3)}, {"getUnits", upTo(2)}}.dump()};
        default: {
            const int buy = upTo(3);
            return {5, Json{{"buyUnits", buy}, {"getUnits", buy + upTo(2)}, {"discount", 10 * upTo(9)}}.dump()};
        }
        }
    }
};

TEST_F(GeneratedPromotionsPricingTest, EveryGeneratedBasketIsPricedAlikeOnBothRoads) {
    std::mt19937 random(20270101);
    const auto upTo = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    const double now = dispatch::ManualClock::kDefaultWallStart;
    constexpr int kProducts = 10;
    // Each promotion runs on a few products; one in three repeats the terms and products of the
    // one before it under its own id.
    std::vector<std::vector<Json>> promotionsOf(kProducts);
    std::pair<std::int64_t, std::string> kept;
    std::vector<int> keptProducts;
    for (int p = 0; p < 14; ++p) {
        if (p == 0 || upTo(2) != 0) {
            kept = terms(random);
            keptProducts.clear();
            for (int n = upTo(2); n >= 0; --n) keptProducts.push_back(upTo(kProducts - 1));
        }
        const double dates[] = {0, now - 86400, now + 86400};
        const double start = dates[upTo(2)];
        const double end = start > now ? start + 86400 : (upTo(3) == 0 ? now - 3600 : now + 7 * 86400);
        const Json made = promotion("g" + std::to_string(p), kept.first, kept.second, end, start, upTo(3));
        for (const int product : keptProducts) {
            auto& list = promotionsOf[static_cast<std::size_t>(product)];
            if (std::none_of(list.begin(), list.end(), [&](const Json& j) { return j["promotionId"] == made["promotionId"]; })) {
                list.push_back(made);
            }
        }
    }
    for (int i = 0; i < kProducts; ++i) {
        item("p" + std::to_string(i), (upTo(2990) + 10) / 100.0, promotionsOf[static_cast<std::size_t>(i)]);
    }
    auto prices = demo::loadPriceCatalogue(root() / "catalog.kdb", now);
    ASSERT_TRUE(prices.has_value());
    backend = std::move(*prices);

    auto onDevice = std::make_shared<OfflineCartCalculator>();
    onDevice->set(std::map<std::int64_t, DeliveryMethods>{});
    auto byServer = std::make_shared<OnlineCartCalculator>();
    byServer->set({{1, DeliveryMethods::homeDelivery}});
    int discounted = 0;
    for (int b = 0; b < 60; ++b) {
        std::vector<BasicCartProduct> lines;
        for (int n = upTo(4); n >= 0; --n) {
            const std::string id = "p" + std::to_string(upTo(kProducts - 1));
            if (std::none_of(lines.begin(), lines.end(), [&](const BasicCartProduct& l) { return l.productId == id; })) {
                lines.emplace_back(id, upTo(7) + 1);
            }
        }
        std::string basket;
        for (const auto& line : lines) basket += line.productId + " x " + std::to_string(line.productQuantity) + ", ";
        SCOPED_TRACE(basket);
        const auto device = onDevice->calculate(lines).value_or(KovaCartPrices{});
        std::optional<KovaCartPrices> server;
        byServer->compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
            .value = [&](const KovaCartPrices& p) { server = p; },
        }));
        ASSERT_TRUE(runUntil([&] { return server.has_value(); }, 10));
        ASSERT_EQ(device.count(1), 1u);
        ASSERT_EQ(server->count(1), 1u);
        constexpr double halfCent = 0.005;
        EXPECT_NEAR(server->at(1).total, device.at(1).total, halfCent);
        EXPECT_NEAR(server->at(1).final, device.at(1).final, halfCent);
        EXPECT_NEAR(server->at(1).discount, device.at(1).discount, halfCent);
        discounted += device.at(1).discount > 0 ? 1 : 0;
    }
    // The baskets meet the promotions, not only shelf prices.
    EXPECT_GT(discounted, 10);
}

// The catalogue the demo serves, as the generator writes it: a basket of it is priced by the
// backend for the catalogue's retailer, and on the device to the same summary.
class GeneratedCataloguePricingTest : public pricingtest::PricingBackendTest {
protected:
    void SetUp() override {
        PricingBackendTest::SetUp();
        catalogue_ = catalog_generator::generate(catalog_generator::CatalogSpec{.products = 30, .stores = 3}, 1);
        const auto file = makeTempDir("generated") / "catalog.kdb";
        catalog_generator::writeDatabase(catalogue_, file);
        Manager::platformRealmConfigurator(file);
        auto prices = demo::loadPriceCatalogue(file, dispatch::DispatchQueue::main().clockPtr()->wallTime());
        ASSERT_TRUE(prices.has_value());
        backend = std::move(*prices);
        serveBackend();
    }

    /// The first products whose first variant is on sale.
    std::vector<BasicCartProduct> basketOf(std::size_t count) const {
        std::vector<BasicCartProduct> lines;
        for (const auto& product : catalogue_.products) {
            if (lines.size() == count) break;
            if (product.isActive && !product.variants.empty() && product.variants.front().available) {
                lines.emplace_back(product.id, 2);
            }
        }
        return lines;
    }

    catalog_generator::Catalog catalogue_;
};

TEST_F(GeneratedCataloguePricingTest, ABasketIsPricedOnlineForTheCataloguesRetailerAndOfflineAlike) {
    const auto lines = basketOf(3);
    ASSERT_EQ(lines.size(), 3u);
    auto online = std::make_shared<OnlineCartCalculator>();
    EXPECT_THAT(online->sourcesIds, ::testing::ElementsAre(1));
    std::optional<KovaCartPrices> byServer;
    online->compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
        .value = [&](const KovaCartPrices& p) { byServer = p; },
    }));
    ASSERT_TRUE(runUntil([&] { return byServer.has_value(); }, 10));
    ASSERT_EQ(postedBodies().size(), 1u);
    EXPECT_EQ(postedBodies().front()["products"].size(), lines.size());
    ASSERT_EQ(byServer->count(1), 1u);
    EXPECT_GT(byServer->at(1).total, 0);

    auto offline = std::make_shared<OfflineCartCalculator>();
    offline->set(std::map<std::int64_t, DeliveryMethods>{});
    const auto onDevice = offline->calculate(lines).value_or(KovaCartPrices{});
    ASSERT_EQ(onDevice.count(1), 1u);
    EXPECT_DOUBLE_EQ(onDevice.at(1).total, byServer->at(1).total);
    EXPECT_DOUBLE_EQ(onDevice.at(1).final, byServer->at(1).final);
}

}  // namespace
}  // namespace kartova
