#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <thread>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// A day after the test clock's start; the clock starts at 2026-01-01.
constexpr double kFuture = dispatch::ManualClock::kDefaultWallStart + 86400;
constexpr double kPast = dispatch::ManualClock::kDefaultWallStart - 86400;

Json promo(const std::string& id, std::int64_t type, const std::string& attributes, double endDate = kFuture,
           std::int64_t priority = 0) {
    return {{"promotionId", id},
            {"promotionType", type},
            {"promotionAttributes", attributes},
            {"promotionEndDate", endDate},
            {"promotionPriority", priority}};
}

class PricingOfflineTest : public test::CatalogTest {
protected:
    void retailer(std::int64_t id) { create("Retailer", {{"retailerId", id}}); }

    /// A product with one available priced variant carrying the promotions. As in the
    /// backend's catalogue, the variant id is the product id (promotion ranges match on it).
    void item(const std::string& id, std::optional<double> price, std::vector<Json> promotions = {},
              bool available = true) {
        Json variant = {{"productVariantId", id},
                        {"productVariantInventoryAvailable", available},
                        {"productVariantInventoryPromotions", promotions}};
        if (price) variant["productVariantInventoryPrice"] = *price;
        product(id, {{"productInventoryAvailable", available}, {"productIsActive", true}}, {variant});
    }

    Promotion storedPromotion(const std::string& id) {
        auto found = db().object<Promotion>(db::Value(id));
        EXPECT_TRUE(found.has_value());
        return *found;
    }

    KovaCartPrices priceNow(OfflineCartCalculator& calculator, const std::vector<BasicCartProduct>& lines) {
        auto prices = calculator.calculate(lines);
        EXPECT_TRUE(prices.has_value());
        return prices.value_or(KovaCartPrices{});
    }
};

// --- Conversion of catalogue promotions ------------------------------------------------------------

struct ConversionCase {
    const char* name;
    std::int64_t type;
    const char* attributes;
    // Expected unit: none when kind is empty.
    const char* kind;
    double value;
    std::int64_t buy;
    std::int64_t units;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class PricingConversionTest : public PricingOfflineTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(PricingConversionTest, ConvertsByKind) {
    const auto& c = GetParam();
    item("A", 5.0, {promo("p", c.type, c.attributes)});
    item("B", 5.0, {promo("p", c.type, c.attributes)});
    Promotion promotion = storedPromotion("p");
    const auto unit = OfflineCartCalculator::convertPromotion(promotion);
    if (std::string(c.kind).empty()) {
        EXPECT_EQ(unit, nullptr);
        return;
    }
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->promoId, "p");
    EXPECT_THAT(unit->getBuyRange(), ElementsAre("A", "B"));
    const std::string kind = c.kind;
    if (kind == "newPrice") {
        EXPECT_NE(dynamic_cast<const NewPricePromotion*>(unit.get()), nullptr);
    }
    if (kind == "buyXForY") {
        EXPECT_NE(dynamic_cast<const BuyXForYPromotion*>(unit.get()), nullptr);
    }
    if (kind == "buyXGetY") {
        EXPECT_NE(dynamic_cast<const BuyXGetYPromotion*>(unit.get()), nullptr);
    }
    if (kind == "percentOff") {
        EXPECT_NE(dynamic_cast<const BuyXGetYWithZPercentOffPromotion*>(unit.get()), nullptr);
    }
    EXPECT_DOUBLE_EQ(unit->getDiscountValue(), c.value);
    EXPECT_EQ(unit->getBuyUnitsNeeded(), c.buy);
    EXPECT_EQ(unit->getUnitsNeeded(), c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Pricing, PricingConversionTest,
    ::testing::Values(
        ConversionCase{"empty", 0, R"({"price": "2"})", "", 0, 0, 0},
        ConversionCase{"newPrice", 1, R"({"price": "2.5"})", "newPrice", 2.5, 0, 1},
        ConversionCase{"newPriceExponent", 1, R"({"price": "2e1"})", "newPrice", 20, 0, 1},
        ConversionCase{"newPriceZero", 1, R"({"price": "0"})", "", 0, 0, 0},
        ConversionCase{"newPriceNegative", 1, R"({"price": "-3"})", "", 0, 0, 0},
        ConversionCase{"newPriceComma", 1, R"({"price": "2,5"})", "", 0, 0, 0},
        ConversionCase{"newPriceSpaces", 1, R"({"price": " 2.5"})", "", 0, 0, 0},
        ConversionCase{"newPriceEmpty", 1, R"({})", "", 0, 0, 0},
        ConversionCase{"buyXForY", 2, R"({"units": 3, "price": "10"})", "buyXForY", 10.0 / 3, 0, 3},
        ConversionCase{"buyXForYNegativeKept", 2, R"({"units": 2, "price": "-3"})", "buyXForY", -1.5, 0, 2},
        ConversionCase{"buyXForYNoPrice", 2, R"({"units": 2})", "", 0, 0, 0},
        ConversionCase{"buyXGetY", 3, R"({"buyUnits": 2, "getUnits": 1})", "buyXGetY", 0, 2, 1},
        ConversionCase{"discountOffNotPriced", 4, R"({"buyUnits": 2, "getUnits": 1, "discount": 10})", "", 0, 0, 0},
        ConversionCase{"percentOff", 5, R"({"buyUnits": 2, "getUnits": 3, "discount": 50})", "percentOff", 0.5, 2,
                       1},
        ConversionCase{"percentOffNegativeGet", 5, R"({"buyUnits": 3, "getUnits": 1, "discount": 50})",
                       "percentOff", 0.5, 3, -2},
        ConversionCase{"other", 6, R"({"price": "1"})", "", 0, 0, 0},
        ConversionCase{"coupon", 7, R"({"price": "1"})", "", 0, 0, 0},
        ConversionCase{"spendXGetYOff", 8, R"({"price": "1", "units": 100})", "", 0, 0, 0},
        ConversionCase{"popupProduct", 9, R"({"price": "1"})", "", 0, 0, 0},
        ConversionCase{"boldPrice", 10, R"({"price": "1"})", "", 0, 0, 0},
        ConversionCase{"unknownCode", 11, R"({"price": "1"})", "", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Starting the producer --------------------------------------------------------------------------

struct Received {
    std::vector<KovaCartPrices> values;
    int completed = 0;
    int failed = 0;
    bool onMain = true;
};

std::shared_ptr<Received> startCompute(OfflineCartCalculator& calculator, std::vector<BasicCartProduct> lines) {
    auto received = std::make_shared<Received>();
    calculator.compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
        .value =
            [received](const KovaCartPrices& prices) {
                received->onMain = received->onMain && dispatch::DispatchQueue::main().isCurrent();
                received->values.push_back(prices);
            },
        .failed = [received](const KovaError&) { ++received->failed; },
        .completed = [received] { ++received->completed; },
    }));
    return received;
}

// --- Pricing from the catalogue -------------------------------------------------------------------

TEST_F(PricingOfflineTest, PricesEveryRetailerFromCatalogue) {
    retailer(1);
    retailer(2);
    item("A", 4.0, {promo("np", 1, R"({"price": "3"})")});
    item("B", 10.0);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    EXPECT_THAT(calculator->sourcesIds, ElementsAre(1, 2));
    const auto prices = priceNow(*calculator, {{"A", 2}, {"B", 1}});
    ASSERT_EQ(prices.size(), 2u);
    for (const auto& [retailerId, summary] : prices) {
        EXPECT_DOUBLE_EQ(summary.total, 18);
        EXPECT_DOUBLE_EQ(summary.final, 16);
        EXPECT_DOUBLE_EQ(summary.discount, 2);
        EXPECT_TRUE(summary.canPurchase);
    }
}

// Coupon and spend-X-get-Y-off promotions have no offline unit (the server prices them); a
// loyalty flag is not consulted offline, so a loyalty new price applies like any other.
TEST_F(PricingOfflineTest, CouponSpendAndLoyaltyPromotions) {
    retailer(1);
    item("coupon", 10.0, {promo("c", 7, R"({"price": "1"})")});
    item("spend", 20.0, {promo("s", 8, R"({"price": "5", "units": 50})")});
    Json loyalty = promo("l", 1, R"({"price": "6"})");
    loyalty["promotionIsLoyalty"] = true;
    item("loyal", 8.0, {loyalty});
    auto calculator = std::make_shared<OfflineCartCalculator>();
    const auto summary = priceNow(*calculator, {{"coupon", 1}, {"spend", 3}, {"loyal", 2}}).at(1);
    EXPECT_DOUBLE_EQ(summary.total, 86);
    EXPECT_DOUBLE_EQ(summary.final, 82);
    EXPECT_DOUBLE_EQ(summary.discount, 4);
}

TEST_F(PricingOfflineTest, LinesWithoutUsableProductAreLeftOut) {
    retailer(1);
    item("A", 4.0);
    item("noPrice", std::nullopt);
    item("gone", 9.0, {}, false);
    // The first variant's price counts even when a later one is the available one.
    product("multi", {{"productInventoryAvailable", true}},
            {Json{{"productVariantInventoryPrice", 2.0}, {"productVariantInventoryAvailable", false}},
             Json{{"productVariantInventoryPrice", 7.0}, {"productVariantInventoryAvailable", true}}});
    auto calculator = std::make_shared<OfflineCartCalculator>();
    const auto prices =
        priceNow(*calculator, {{"missing", 5}, {"A", 1}, {"noPrice", 1}, {"gone", 1}, {"multi", 1}, {"A", 7}});
    ASSERT_EQ(prices.count(1), 1u);
    // A once (first line only) and multi at its first variant's price.
    EXPECT_DOUBLE_EQ(prices.at(1).total, 6);
}

TEST_F(PricingOfflineTest, ExpiredPromotionsAreNotApplied) {
    retailer(1);
    item("A", 4.0, {promo("old", 1, R"({"price": "1"})", kPast), promo("open", 3, R"({"buyUnits": 1, "getUnits": 1})", 0)});
    auto calculator = std::make_shared<OfflineCartCalculator>();
    // Only buy-1-get-1 (no end date) applies.
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 2}}).at(1).final, 4);

    item("B", 4.0, {promo("soon", 1, R"({"price": "1"})", kFuture)});
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"B", 2}}).at(1).final, 2);
    // The cached unit expires with time.
    clock().advance(2 * 86400);
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"B", 2}}).at(1).final, 8);
}

TEST_F(PricingOfflineTest, PromotionsThatHaveNotStartedAreNotApplied) {
    retailer(1);
    const double start = dispatch::ManualClock::kDefaultWallStart;
    auto starting = [&](const std::string& id, double startDate) {
        auto unit = promo(id, 1, R"({"price": "1"})", start + 3 * 86400);
        unit["promotionStartDate"] = startDate;
        return unit;
    };
    struct Case {
        const char* product;
        double startDate;
        double final;  // two units at 4, or at 1 when the new price applies
    };
    const Case cases[] = {{"later", start + 86400, 8}, {"now", start, 2}, {"earlier", start - 86400, 2}};
    for (const auto& c : cases) item(c.product, 4.0, {starting(std::string("p-") + c.product, c.startDate)});
    auto calculator = std::make_shared<OfflineCartCalculator>();
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(priceNow(*calculator, {{c.product, 2}}).at(1).final, c.final) << c.product;
    }
    // The cached unit applies once its start date has come.
    clock().advance(2 * 86400);
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"later", 2}}).at(1).final, 2);
}

TEST_F(PricingOfflineTest, CachesAreDroppedWhenCatalogueChanges) {
    retailer(1);
    item("A", 4.0, {promo("np", 1, R"({"price": "3"})")});
    item("plain", 1.0);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 1}, {"plain", 1}}).at(1).final, 4);

    set(storedPromotion("np"), "promotionAttributes", std::string(R"({"price": "2"})"));
    // Unchanged catalogue generation: the converted unit is reused.
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 1}}).at(1).final, 3);
    Manager::catalogueChanged();
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 1}}).at(1).final, 2);
}

// Products read for one calculation serve the next only while the catalogue file is unchanged.
TEST_F(PricingOfflineTest, CatalogueWritesReachTheNextCalculation) {
    retailer(1);
    item("A", 4.0);
    item("B", 10.0);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    const std::vector<BasicCartProduct> basket{{"A", 1}, {"B", 1}, {"C", 1}};
    EXPECT_DOUBLE_EQ(priceNow(*calculator, basket).at(1).total, 14);

    // A new price, a product gone out of stock and one that was missing before.
    item("A", 5.0);
    item("B", 10.0, {}, false);
    item("C", 2.0);
    EXPECT_DOUBLE_EQ(priceNow(*calculator, basket).at(1).total, 7);

    // The same on the calculating queue, whose threads keep their own connections.
    for (const double price : {3.0, 8.0}) {
        item("A", price);
        auto received = startCompute(*calculator, basket);
        ASSERT_TRUE(runUntil([&] { return received->completed == 1; }));
        ASSERT_EQ(received->values.size(), 1u);
        EXPECT_DOUBLE_EQ(received->values[0].at(1).total, price + 2);
    }
}

// The connection kept between calculations follows the default catalogue to another file, and
// to a new file made where a deleted one was.
TEST_F(PricingOfflineTest, FollowsCatalogueToAnotherOrRemadeFile) {
    retailer(1);
    item("A", 4.0);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 1}}).at(1).total, 4);

    // Written on a thread of its own, whose connection closes when it ends.
    auto writeCatalogue = [](double price) {
        std::thread([price] {
            auto db = db::Database::open();
            ASSERT_NE(db, nullptr);
            db->write([&] {
                db->create("Retailer", {{"retailerId", 1}}, db::UpdatePolicy::modified);
                db->create("Product",
                           {{"productId", "A"},
                            {"productInventoryAvailable", true},
                            {"productIsActive", true},
                            {"productVariants",
                             {{{"productVariantId", "A"},
                               {"productVariantInventoryPrice", price},
                               {"productVariantInventoryAvailable", true}}}}},
                           db::UpdatePolicy::modified);
            });
        }).join();
    };
    const auto other = root() / "other.kdb";
    Manager::platformRealmConfigurator(other);
    writeCatalogue(6.0);
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 1}}).at(1).total, 6);

    db::Database::deleteFiles(other);
    writeCatalogue(7.0);
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 1}}).at(1).total, 7);
}

TEST_F(PricingOfflineTest, EqualTermsEnterCartOnce) {
    retailer(1);
    // Two promotions with the same terms over the same range: applied once, not twice.
    item("A", 10.0, {promo("x", 2, R"({"units": 2, "price": "12"})"), promo("y", 2, R"({"units": 2, "price": "12"})")});
    auto calculator = std::make_shared<OfflineCartCalculator>();
    auto catalogue = db::Database::open();
    const auto units = calculator->promotions(*catalogue->object<Product>(db::Value("A")), 1);
    EXPECT_EQ(units.size(), 1u);
    EXPECT_DOUBLE_EQ(priceNow(*calculator, {{"A", 2}}).at(1).final, 12);
}

TEST_F(PricingOfflineTest, DeliveryLevelsFromDataLayer) {
    retailer(1);
    retailer(2);
    item("A", 20.0);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    calculator->set({{1, DeliveryMethods::homeDelivery}});
    const auto levels = calculator->deliverySourcesMap();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at(1).size(), 2u);
    EXPECT_TRUE(levels.at(2).empty());

    auto prices = priceNow(*calculator, {{"A", 2}});
    EXPECT_DOUBLE_EQ(prices.at(1).delivery, 50);
    EXPECT_DOUBLE_EQ(prices.at(1).final, 90);
    EXPECT_DOUBLE_EQ(prices.at(2).delivery, 0);
    EXPECT_DOUBLE_EQ(prices.at(2).final, 40);
    prices = priceNow(*calculator, {{"A", 3}});
    EXPECT_DOUBLE_EQ(prices.at(1).delivery, 0);
    EXPECT_DOUBLE_EQ(prices.at(1).final, 60);

    calculator->set({{2, DeliveryMethods::pickUpInStore}});
    EXPECT_TRUE(calculator->deliverySourcesMap().at(1).empty());
    EXPECT_EQ(calculator->deliverySourcesMap().at(2).size(), 1u);
}

// --- The producer ----------------------------------------------------------------------------------

TEST_F(PricingOfflineTest, ProducerSendsOneValueThenCompletesOnMainQueue) {
    retailer(3);
    item("A", 2.5);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    auto first = startCompute(*calculator, {{"A", 2}});
    auto second = startCompute(*calculator, {{"A", 4}});
    ASSERT_TRUE(runUntil([&] { return first->completed && second->completed; }));
    ASSERT_EQ(first->values.size(), 1u);
    EXPECT_TRUE(first->onMain);
    EXPECT_DOUBLE_EQ(first->values[0].at(3).final, 5);
    EXPECT_DOUBLE_EQ(second->values[0].at(3).final, 10);
    EXPECT_EQ(first->failed + second->failed, 0);
}

TEST_F(PricingOfflineTest, WithoutRetailersEndsWithEmptyResult) {
    item("A", 2.5);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    auto received = startCompute(*calculator, {{"A", 1}});
    ASSERT_TRUE(runUntil([&] { return received->completed == 1; }));
    ASSERT_EQ(received->values.size(), 1u);
    EXPECT_TRUE(received->values[0].empty());
}

TEST_F(PricingOfflineTest, UnopenableCatalogueEndsWithEmptyResult) {
    retailer(1);
    auto calculator = std::make_shared<OfflineCartCalculator>();
    // A folder cannot be opened as a database file.
    Manager::platformRealmConfigurator(makeTempDir("not-a-file"));
    auto received = startCompute(*calculator, {{"A", 1}});
    ASSERT_TRUE(runUntil([&] { return received->completed == 1; }));
    ASSERT_EQ(received->values.size(), 1u);
    EXPECT_TRUE(received->values[0].empty());
}

}  // namespace
}  // namespace kartova
