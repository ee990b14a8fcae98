#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "foundation/SharedInstances.hpp"

#include "PricingTestSupport.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace kartova {
namespace {

using pricingtest::PricingBackendTest;

struct LineSpec {
    std::string productId;
    std::int64_t quantity;
    bool deleted = false;
};

/// What one engine's handlers heard (main queue only).
struct Heard {
    std::vector<bool> animator;
    std::vector<KovaCartPrices> results;
};

class PricingEngineTest : public PricingBackendTest {
protected:
    void SetUp() override {
        PricingBackendTest::SetUp();
        users_ = Manager::getLocalDB();
        ASSERT_NE(users_, nullptr);
    }
    void TearDown() override {
        users_.reset();
        PricingBackendTest::TearDown();
    }

    void user() {
        users_->write([&] { users_->create("KartovaUser", {{"userID", 1}}, db::UpdatePolicy::modified); });
    }

    Cart cart(std::int64_t cartId, const std::vector<LineSpec>& lines) {
        Json products = Json::array();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            products.push_back({{"uniqLocalID", cartId * 100 + static_cast<std::int64_t>(i)},
                                {"productId", lines[i].productId},
                                {"quantity", lines[i].quantity},
                                {"deleted", lines[i].deleted},
                                {"order", static_cast<double>(i)}});
        }
        db::Object made;
        users_->write([&] {
            made = users_->create("Cart", {{"uniqLocalId", cartId}, {"cartId", cartId}, {"products", products}},
                                  db::UpdatePolicy::modified);
        });
        return Cart(made);
    }

    void setQuantity(const Cart& basket, std::size_t line, std::int64_t quantity) {
        users_->write([&] { basket.products()[line].set("quantity", quantity); });
    }

    std::shared_ptr<Heard> compute(BasicCartCalculatorEngine& engine, bool checkDate = false) {
        auto heard = std::make_shared<Heard>();
        engine.computePrice(
            checkDate, [heard](bool on) { heard->animator.push_back(on); },
            [heard](const KovaCartPrices& prices) { heard->results.push_back(prices); });
        return heard;
    }

    /// A catalogue of one retailer with A at 4 (new price 3) and B at 10; the backend prices
    /// A at 5 without promotions, so online and offline results differ.
    void standardCatalogue() {
        retailer(1);
        item("A", 4.0, {Json{{"promotionId", "np"},
                             {"promotionType", 1},
                             {"promotionAttributes", R"({"price": "3"})"},
                             {"promotionEndDate", pricingtest::kFuture}}});
        item("B", 10.0);
        backend.prices = {{"A", 5.0}, {"B", 10.0}};
        user();
    }

    std::shared_ptr<db::Database> users_;
};

TEST_F(PricingEngineTest, OnlineSummaryHandedBackOnMainQueue) {
    standardCatalogue();
    serveBackend();
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 2}, {"B", 1}}));
    auto heard = compute(*engine);
    EXPECT_THAT(heard->animator, ::testing::ElementsAre(true));
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_DOUBLE_EQ(heard->results[0].at(1).final, 20);
    EXPECT_TRUE(engine->lastDatePriceCalculation().has_value());
    EXPECT_FALSE(engine->pricedOnDevice());
    EXPECT_EQ(postedBodies().at(0)["deliveryInfo"]["method"], "address");
}

TEST_F(PricingEngineTest, FailingServerIsTriedFourTimesThenOffline) {
    standardCatalogue();
    server.on("POST", "/api/carts/price", test::Reply::json(R"({"message":"down"})", 500));
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 2}, {"B", 1}}));
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_EQ(server.count("/api/carts/price"), 4u);
    // Offline: A at its new price 3, no delivery levels.
    EXPECT_DOUBLE_EQ(heard->results[0].at(1).final, 16);
    EXPECT_DOUBLE_EQ(heard->results[0].at(1).total, 18);
    EXPECT_EQ(heard->results.size(), 1u);
    EXPECT_TRUE(engine->pricedOnDevice());
    // The server answers again: the next price is its own.
    serveBackend();
    heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_DOUBLE_EQ(heard->results[0].at(1).final, 20);
    EXPECT_FALSE(engine->pricedOnDevice());
}

// A calculation that ends without a price (here the basket was deleted meanwhile) changes
// nothing the shopper sees, so the price shown is still the device's and is asked again once the
// server is back.
TEST_F(PricingEngineTest, ACalculationThatPricesNothingLeavesTheDevicesPriceTheDevices) {
    standardCatalogue();
    server.on("POST", "/api/carts/price", test::Reply::json(R"({"message":"down"})", 500));
    Cart basket = cart(7, {{"A", 2}, {"B", 1}});
    auto engine = std::make_shared<BasicCartCalculatorEngine>(basket);
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    ASSERT_FALSE(heard->results[0].empty());
    ASSERT_TRUE(engine->pricedOnDevice());
    users_->write([&] { basket.set("deleted", true); });
    auto again = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !again->results.empty(); }, 10));
    EXPECT_TRUE(again->results[0].empty());
    EXPECT_TRUE(engine->pricedOnDevice());
}

// The end of the process's background work (its exit, a test's teardown) cancels the request;
// what failed before or after it is not tried again, nor priced offline, once that end has come.
TEST_F(PricingEngineTest, AFailedServerIsNotTriedAgainAfterTheBackgroundWorksEnd) {
    standardCatalogue();
    server.on("POST", "/api/carts/price", test::Reply::json(R"({"message":"down"})", 500));
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 2}, {"B", 1}}));
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return server.count("/api/carts/price") >= 1; }, 10));
    ASSERT_TRUE(foundation::finishBackgroundWork(30));
    const auto asked = server.count("/api/carts/price");
    // Well past the three retries' delays (0.1 s each) and the offline pricing after them.
    runUntil([] { return false; }, 1.5);
    EXPECT_EQ(server.count("/api/carts/price"), asked);
    EXPECT_LT(asked, 4u);
    EXPECT_TRUE(heard->results.empty());
}

TEST_F(PricingEngineTest, TimeoutGoesOfflineWithoutRetry) {
    useShortTimeouts();
    standardCatalogue();
    test::Reply slow = test::Reply::json("{}");
    slow.delay = 3;
    server.on("POST", "/api/carts/price", slow);
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_DOUBLE_EQ(heard->results[0].at(1).final, 3);
    EXPECT_EQ(server.count("/api/carts/price"), 1u);
}

TEST_F(PricingEngineTest, RecentSummaryIsNotRecalculatedWithCheckDate) {
    standardCatalogue();
    serveBackend();
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    auto first = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !first->results.empty(); }, 10));

    advance(59 * 60);
    auto skipped = compute(*engine, true);
    EXPECT_TRUE(skipped->animator.empty());
    auto forced = compute(*engine, false);
    EXPECT_THAT(forced->animator, ::testing::ElementsAre(true));
    ASSERT_TRUE(runUntil([&] { return !forced->results.empty(); }, 10));

    advance(61 * 60);
    auto later = compute(*engine, true);
    EXPECT_THAT(later->animator, ::testing::ElementsAre(true));
    ASSERT_TRUE(runUntil([&] { return !later->results.empty(); }, 10));
}

TEST_F(PricingEngineTest, BasketWithoutLiveLinesStartsNothing) {
    standardCatalogue();
    serveBackend();
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1, true}, {"B", 2, true}}));
    auto heard = compute(*engine);
    EXPECT_THAT(heard->animator, ::testing::ElementsAre(false));
    drain();
    EXPECT_TRUE(heard->results.empty());
    EXPECT_EQ(server.count("/api/carts/price"), 0u);
}

TEST_F(PricingEngineTest, NewerCalculationDropsOlderResultOfSameBasket) {
    standardCatalogue();
    // The first calculation (one unit) is answered late, after the second (two units).
    server.on("POST", "/api/carts/price", [](const test::RecordedRequest& request) {
        const Json body = Json::parse(request.body);
        const bool first = body["products"][0]["quantity"] == "1";
        auto reply = test::Reply::json(
            Json{{"data", {{"summaryPrice", {{"finalPrice", first ? "1" : "2"}}}}}}.dump());
        if (first) reply.delay = 1.0;
        return reply;
    });
    const Cart basket = cart(7, {{"A", 1}});
    auto engine = std::make_shared<BasicCartCalculatorEngine>(basket);
    auto older = compute(*engine);
    ASSERT_TRUE(server.waitForCount("/api/carts/price", 1));
    setQuantity(basket, 0, 2);
    auto newer = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !newer->results.empty(); }, 10));
    EXPECT_DOUBLE_EQ(newer->results[0].at(1).final, 2);
    // Let the late answer arrive: it is dropped.
    runUntil([] { return false; }, 1.5);
    EXPECT_TRUE(older->results.empty());
    EXPECT_EQ(newer->results.size(), 1u);
}

TEST_F(PricingEngineTest, OtherBasketsKeepTheirResults) {
    standardCatalogue();
    serveBackend();
    auto first = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    auto second = std::make_shared<BasicCartCalculatorEngine>(cart(8, {{"B", 1}}));
    auto heardFirst = compute(*first);
    auto heardSecond = compute(*second);
    ASSERT_TRUE(runUntil([&] { return !heardFirst->results.empty() && !heardSecond->results.empty(); }, 10));
    EXPECT_DOUBLE_EQ(heardFirst->results[0].at(1).final, 5);
    EXPECT_DOUBLE_EQ(heardSecond->results[0].at(1).final, 10);
}

TEST_F(PricingEngineTest, UnavailableLinesLeftOutUnlessModuleSaysOtherwise) {
    standardCatalogue();
    item("C", 2.0, {}, false);
    serveBackend();
    const Cart basket = cart(7, {{"A", 1}, {"C", 1}, {"missing", 1}});
    auto engine = std::make_shared<BasicCartCalculatorEngine>(basket);
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    ASSERT_EQ(postedBodies().size(), 1u);
    EXPECT_EQ(postedBodies()[0]["products"].size(), 1u);

    Manager::defaultsSave(true, "modules.unavailable_products_in_purchase", DataStorageIdentificators::platform);
    auto again = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !again->results.empty(); }, 10));
    // Every live line goes; the one without a catalogue product is skipped when sending.
    const Json products = postedBodies().at(1)["products"];
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[1]["productId"], "C");
}

/// A retailer whose user rules make the shopper 17.
class SeventeenDataLayer : public DefaultDataCustomizationLayer {
public:
    std::int64_t userAge(const KartovaUser&) const override { return 17; }
    bool ageLimitations(const KartovaUser&, std::int64_t productAge) const override { return 17 < productAge; }
};

class SeventeenLayer : public apitest::TestCustomizationLayer {
public:
    SeventeenLayer() { dataCustomizationLayer_ = std::make_shared<SeventeenDataLayer>(); }
};

TEST_F(PricingEngineTest, LinesClosedToTheShopperByAgeAreLeftOut) {
    standardCatalogue();
    item("W", 30.0, {}, true, {{"productAgeRestriction", 18}});
    item("J", 2.0, {}, true, {{"productAgeRestriction", 16}});
    serveBackend();
    const Cart basket = cart(7, {{"A", 1}, {"W", 1}, {"J", 1}});
    // The generic user is closed to nothing.
    auto engine = std::make_shared<BasicCartCalculatorEngine>(basket);
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_EQ(postedBodies().at(0)["products"].size(), 3u);

    layer = std::make_shared<SeventeenLayer>();
    CustomizationLayer::set(layer);
    auto again = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !again->results.empty(); }, 10));
    std::vector<std::string> sent;
    const Json products = postedBodies().at(1)["products"];
    for (const auto& line : products) sent.push_back(line["productId"]);
    EXPECT_THAT(sent, ::testing::ElementsAre("A", "J"));
}

TEST_F(PricingEngineTest, WithoutUserNothingIsPricedButCalculationEnds) {
    retailer(1);
    item("A", 4.0);
    serveBackend();
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_TRUE(postedBodies().at(0)["products"].empty());
}

TEST_F(PricingEngineTest, CatalogueWithoutRetailersEndsWithEmptyResult) {
    item("A", 4.0);
    user();
    serveBackend();
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_TRUE(heard->results[0].empty());
    EXPECT_THAT(heard->animator, ::testing::ElementsAre(true, false));
}

TEST_F(PricingEngineTest, UnopenableCatalogueEndsWithEmptyResult) {
    standardCatalogue();
    server.on("POST", "/api/carts/price", test::Reply::json(R"({"message":"down"})", 500));
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    Manager::platformRealmConfigurator(makeTempDir("not-a-file"));
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_TRUE(heard->results[0].empty());
    EXPECT_THAT(heard->animator, ::testing::ElementsAre(true, false));
}

TEST_F(PricingEngineTest, DeletedBasketEndsWithEmptyResult) {
    standardCatalogue();
    serveBackend();
    Cart basket = cart(7, {{"A", 1}});
    auto engine = std::make_shared<BasicCartCalculatorEngine>(basket);
    users_->write([&] { basket.set("deleted", true); });
    auto heard = compute(*engine);
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 10));
    EXPECT_THAT(heard->animator, ::testing::ElementsAre(true, false));
    EXPECT_TRUE(heard->results[0].empty());
    EXPECT_EQ(server.count("/api/carts/price"), 0u);
}

// Every started calculation ends with one result the caller sees, whatever the online step,
// the sources and the delivery methods were.
struct EndCase {
    const char* name;
    bool retailers = true;
    bool deliveryMethod = false;
    std::optional<test::Reply> online;  // none: the backend's prices
    bool dropEngine = false;             // the basket page lets its engine go at once
    std::size_t posts = 0;               // price calls the calculation makes
    std::optional<double> final;         // none: no price at all
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

const test::Reply kDown = test::Reply::json(R"({"message":"down"})", 500);

const EndCase kEndCases[] = {
    {.name = "online price", .posts = 1, .final = 5},
    {.name = "online price, page dropped", .dropEngine = true, .posts = 1, .final = 5},
    {.name = "no sources", .retailers = false},
    {.name = "no sources, online down", .retailers = false, .online = kDown},
    {.name = "online down, no delivery method", .online = kDown, .posts = 4, .final = 3},
    // The data layer's first home delivery level costs 50.
    {.name = "online down, delivery home", .deliveryMethod = true, .online = kDown, .posts = 4, .final = 53},
    {.name = "online down, page dropped", .online = kDown, .dropEngine = true, .posts = 4, .final = 3},
    {.name = "online answers no summary", .online = test::Reply::json(R"({"data":{}})"), .posts = 1, .final = 3},
    {.name = "online answers an empty body", .online = test::Reply::json(""), .posts = 4, .final = 3},
    {.name = "online answers garbage", .online = test::Reply::garbage(64), .posts = 4, .final = 3},
};

class CalculationEndTest : public PricingEngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CalculationEndTest, EndsWithOneResult) {
    const EndCase& c = GetParam();
    if (c.retailers) retailer(1);
    item("A", 4.0, {Json{{"promotionId", "np"},
                         {"promotionType", 1},
                         {"promotionAttributes", R"({"price": "3"})"},
                         {"promotionEndDate", pricingtest::kFuture}}});
    backend.prices = {{"A", 5.0}};
    user();
    if (c.online) {
        server.on("POST", "/api/carts/price", *c.online);
    } else {
        serveBackend();
    }
    auto engine = std::make_shared<BasicCartCalculatorEngine>(cart(7, {{"A", 1}}));
    if (c.deliveryMethod) engine->setDeliveryMethod(1, DeliveryMethods::homeDelivery);
    auto heard = compute(*engine);
    if (c.dropEngine) engine.reset();
    ASSERT_TRUE(runUntil([&] { return !heard->results.empty(); }, 20));
    drain();
    EXPECT_EQ(heard->results.size(), 1u);
    EXPECT_EQ(server.count("/api/carts/price"), c.posts);
    if (c.final) {
        ASSERT_EQ(heard->results[0].count(1), 1u);
        EXPECT_DOUBLE_EQ(heard->results[0].at(1).final, *c.final);
        EXPECT_THAT(heard->animator, ::testing::ElementsAre(true));
    } else {
        EXPECT_TRUE(heard->results[0].empty());
        EXPECT_THAT(heard->animator, ::testing::ElementsAre(true, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CalculationEndTest, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

}  // namespace
}  // namespace kartova
