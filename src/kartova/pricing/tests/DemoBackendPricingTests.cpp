// The online calculator against the demo backend's "carts/price", over the same catalogue file
// the offline calculator reads: both roads must give the same summaries.
#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/pricing/OnlineCartCalculator.hpp"

#include "PricingTestSupport.hpp"
#include "CatalogGenerator.hpp"
#include "demobackend/PriceService.hpp"
#include "demobackend/TestBackend.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace kartova {
namespace {

constexpr double kPast = dispatch::ManualClock::kDefaultWallStart - 86400;

Json promotion(const std::string& id, std::int64_t type, const std::string& attributes, double endDate) {
    return {{"promotionId", id},
            {"promotionType", type},
            {"promotionAttributes", attributes},
            {"promotionEndDate", endDate}};
}

struct Basket {
    const char* name;
    std::vector<BasicCartProduct> lines;
};

void PrintTo(const Basket& b, std::ostream* os) { *os << b.name; }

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
    const struct {
        const char* what;
        std::vector<BasicCartProduct> lines;
        double total;
        double final;
    } cases[] = {
        // 0.1 kg at 27.37.
        {"alone", {{"cod", 1}}, 2.737, 2.737},
        // 0.3 kg at 27.37, two milks at their new price 0.99, a coffee.
        {"among pieces", {{"milk", 2}, {"cod", 3}, {"coffee", 1}}, 8.211 + 2.40 + 7, 8.211 + 1.98 + 7},
        // Four 100 g steps at 80 a kilogram, every second one half off.
        {"percent off", {{"salmon", 4}}, 32, 24},
        // Two 250 g steps at 60 a kilogram, its new price 45 a kilogram.
        {"new kilogram price", {{"beef", 2}}, 30, 22.5},
    };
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
