#include "kartova/pricing/OnlineCartCalculator.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/user/KartovaUser.hpp"

#include "PricingTestSupport.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using pricingtest::PricingBackendTest;

struct Outcome {
    std::vector<KovaCartPrices> values;
    std::optional<KovaError> error;
    int completed = 0;
    bool ended() const { return completed > 0 || error.has_value(); }
};

class PricingOnlineTest : public PricingBackendTest {
protected:
    std::shared_ptr<Outcome> start(OnlineCartCalculator& calculator, const std::vector<BasicCartProduct>& lines) {
        auto outcome = std::make_shared<Outcome>();
        calculator.compute(lines).start(rx::Observer<KovaCartPrices, KovaError>({
            .value = [outcome](const KovaCartPrices& prices) { outcome->values.push_back(prices); },
            .failed = [outcome](const KovaError& error) { outcome->error = error; },
            .completed = [outcome] { ++outcome->completed; },
        }));
        return outcome;
    }

    std::shared_ptr<Outcome> run(OnlineCartCalculator& calculator, const std::vector<BasicCartProduct>& lines) {
        auto outcome = start(calculator, lines);
        EXPECT_TRUE(runUntil([&] { return outcome->ended(); }, 10));
        return outcome;
    }
};

// The server's summary: every member that is missing, of another type or unreadable takes its
// default, and the others still count.
TEST(KovaCartPriceFromDict, MalformedMembersReadAsTheirDefaults) {
    struct Case {
        const char* name;
        Json summary;
        KovaCartPrice expected;
    };
    const Case cases[] = {
        {"well formed", {{"finalPrice", "45.90"}, {"totalPrice", "50"}, {"discount", "4.10"}},
         {.discount = 4.1, .total = 50, .final = 45.9}},
        {"every member",
         {{"discount", "1"}, {"giftcard", "2"}, {"delivery", "3"}, {"tax", "4"}, {"totalPrice", "5"},
          {"finalPrice", "6"}, {"low_vat", "7"}, {"hight_vat", "8"}, {"loyalty_points", "9"}, {"minimum", "10"},
          {"totalPriceBeforeDiscount", "11"}, {"canPurchase", true}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, true}},
        {"amount as a JSON number", {{"finalPrice", 45.9}, {"tax", "1.5"}}, {.tax = 1.5}},
        {"amounts that do not parse",
         {{"finalPrice", "abc"}, {"totalPrice", ""}, {"discount", "4,10"}, {"delivery", "3 NIS"}, {"tax", nullptr},
          {"minimum", Json::array({"1"})}, {"giftcard", Json{{"value", "1"}}}, {"low_vat", true}},
         {}},
        {"exponent and sign", {{"finalPrice", "1e2"}, {"discount", "-2.5"}}, {.discount = -2.5, .final = 100}},
        {"points in base 10", {{"loyalty_points", "120"}}, {.points = 120}},
        {"points with a sign", {{"loyalty_points", "-3"}}, {.points = -3}},
        {"points as a fraction", {{"loyalty_points", "120.0"}}, {}},
        {"points empty", {{"loyalty_points", ""}}, {}},
        {"points as a JSON number", {{"loyalty_points", 120}}, {}},
        {"points past the integer range", {{"loyalty_points", "99999999999999999999"}}, {}},
        {"points with trailing text", {{"loyalty_points", "12abc"}}, {}},
        {"purchase flag as text", {{"canPurchase", "true"}}, {}},
        {"purchase flag as a number", {{"canPurchase", 1}}, {}},
        {"higher VAT under another spelling", {{"high_vat", "8"}, {"highVat", "8"}}, {}},
        {"unknown members ignored", {{"finalPrice", "3"}, {"currency", "ILS"}}, {.final = 3}},
        {"not an object", Json::array({{{"finalPrice", "3"}}}), {}},
        {"a text", Json("45.9"), {}},
        {"null", Json(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KovaCartPrice::fromDict(c.summary), c.expected) << c.name << ": " << c.summary.dump();
    }
}

TEST_F(PricingOnlineTest, PricesByBackendAndSendsTheBasket) {
    retailer(1);
    item("A", 4.0, {}, true, {{"productAgeRestriction", 18}, {"productMeasure", 1}, {"productSaleStep", 0.5}});
    item("B", 10.0);
    backend.prices = {{"A", 4.0}, {"B", 10.0}};
    backend.saleSteps = {{"A", 0.5}};
    backend.promotions = {{"A", {std::make_shared<NewPricePromotion>(std::vector<std::string>{"A"}, 3.0)}}};
    serveBackend();

    auto calculator = std::make_shared<OnlineCartCalculator>();
    calculator->set({{1, DeliveryMethods::homeDelivery}});
    const auto outcome = run(*calculator, {{"A", 2}, {"unknown", 1}, {"B", 1}});
    ASSERT_EQ(outcome->values.size(), 1u);
    EXPECT_EQ(outcome->completed, 1);
    const auto& summary = outcome->values[0].at(1);
    // Two 0.5 kg steps of A at 4 a kilogram (3 on offer), and B.
    EXPECT_DOUBLE_EQ(summary.total, 14);
    EXPECT_DOUBLE_EQ(summary.final, 13);
    EXPECT_DOUBLE_EQ(summary.discount, 1);

    const auto bodies = postedBodies();
    ASSERT_EQ(bodies.size(), 1u);
    const Json& body = bodies[0];
    // No current user: home delivery without an address.
    EXPECT_EQ(body["deliveryInfo"], (Json{{"method", "address"}}));
    ASSERT_EQ(body["products"].size(), 2u);  // the line without a catalogue product is skipped
    const Json& first = body["products"][0];
    EXPECT_EQ(first["productId"], "A");
    EXPECT_EQ(first["quantity"], "2");
    EXPECT_EQ(first["productAgeRestriction"], 18);
    EXPECT_EQ(first["productMeasure"], 1);
    EXPECT_EQ(first["productSaleStep"], 0.5);
    EXPECT_TRUE(first["productAttributes"].is_array());
    EXPECT_EQ(body["products"][1]["productId"], "B");
    EXPECT_TRUE(server.requests()[0].hasHeader("Session-Id"));
}

TEST_F(PricingOnlineTest, DeliveryInfoByMethod) {
    retailer(1);
    retailer(2);
    retailer(3);
    auto calculator = std::make_shared<OnlineCartCalculator>();
    calculator->set({{1, DeliveryMethods::pickUpInStore}, {2, DeliveryMethods::none}});
    EXPECT_EQ(calculator->prepareData({}, 1)["deliveryInfo"], (Json{{"method", "store"}}));
    EXPECT_EQ(calculator->prepareData({}, 2)["deliveryInfo"], Json::object());
    EXPECT_FALSE(calculator->prepareData({}, 3).contains("deliveryInfo"));

    // Home delivery names the current user's active address.
    auto users = Manager::getLocalDB();
    ASSERT_NE(users, nullptr);
    users->write([&] {
        users->create("KartovaUser", {{"userID", 5}, {"activeAddress", {{"addressId", 42}}}}, db::UpdatePolicy::modified);
    });
    calculator->set({{3, DeliveryMethods::homeDelivery}});
    EXPECT_EQ(calculator->prepareData({}, 3)["deliveryInfo"], (Json{{"method", "address"}, {"objectId", 42}}));
}

TEST_F(PricingOnlineTest, SeveralRetailersGiveOneCompleteMap) {
    retailer(1);
    retailer(2);
    item("A", 4.0);
    backend.prices = {{"A", 4.0}};
    serveBackend();
    auto calculator = std::make_shared<OnlineCartCalculator>();
    const auto outcome = run(*calculator, {{"A", 1}});
    ASSERT_EQ(outcome->values.size(), 1u);
    EXPECT_EQ(outcome->values[0].size(), 2u);
    EXPECT_EQ(server.count("/api/carts/price"), 2u);
}

struct ReplyCase {
    const char* name;
    test::Reply reply;
    // -1: a value then completion; otherwise the error code.
    std::int64_t errorCode;
    std::size_t summaries;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class PricingOnlineReplyTest : public PricingOnlineTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(PricingOnlineReplyTest, ReadsReply) {
    const auto& c = GetParam();
    retailer(1);
    item("A", 4.0);
    server.on("POST", "/api/carts/price", c.reply);
    auto calculator = std::make_shared<OnlineCartCalculator>();
    const auto outcome = run(*calculator, {{"A", 1}});
    if (c.errorCode == -1) {
        ASSERT_FALSE(outcome->error.has_value());
        ASSERT_EQ(outcome->values.size(), 1u);
        EXPECT_EQ(outcome->values[0].size(), c.summaries);
        EXPECT_EQ(outcome->completed, 1);
    } else {
        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->code, c.errorCode);
        EXPECT_TRUE(outcome->values.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pricing, PricingOnlineReplyTest,
    ::testing::Values(
        ReplyCase{"summary", test::Reply::json(R"({"data":{"summaryPrice":{"finalPrice":"3"}}})"), -1, 1},
        ReplyCase{"emptySummary", test::Reply::json(R"({"data":{"summaryPrice":{}}})"), -1, 0},
        ReplyCase{"summaryNotObject", test::Reply::json(R"({"data":{"summaryPrice":"12"}})"), -1, 0},
        ReplyCase{"noData", test::Reply::json(R"({"other":1})"), -1, 0},
        ReplyCase{"serverError", test::Reply::json(R"({"message":"down"})", 500), 500, 0},
        ReplyCase{"notFound", test::Reply::text("", 404), 404, 0},
        ReplyCase{"emptyBody", test::Reply::text(""), 100500, 0},
        ReplyCase{"notJson", test::Reply::garbage(64), 100500, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PricingOnlineTest, TimeoutGivesEmptyMapWithoutError) {
    useShortTimeouts();
    retailer(1);
    item("A", 4.0);
    test::Reply slow = test::Reply::json(R"({"data":{"summaryPrice":{"finalPrice":"3"}}})");
    slow.delay = 3;
    server.on("POST", "/api/carts/price", slow);
    auto calculator = std::make_shared<OnlineCartCalculator>();
    const auto outcome = run(*calculator, {{"A", 1}});
    EXPECT_FALSE(outcome->error.has_value());
    ASSERT_EQ(outcome->values.size(), 1u);
    EXPECT_TRUE(outcome->values[0].empty());
}

TEST_F(PricingOnlineTest, RefusedConnectionIsAnError) {
    retailer(1);
    server.stop();
    auto calculator = std::make_shared<OnlineCartCalculator>();
    const auto outcome = run(*calculator, {{"A", 1}});
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->code, static_cast<int>(net::NetErrorCode::cannotConnectToHost));
}

TEST_F(PricingOnlineTest, WithoutRetailersEndsAtOnce) {
    auto calculator = std::make_shared<OnlineCartCalculator>();
    const auto outcome = run(*calculator, {{"A", 1}});
    ASSERT_EQ(outcome->values.size(), 1u);
    EXPECT_TRUE(outcome->values[0].empty());
    EXPECT_EQ(server.count("/api/carts/price"), 0u);
}

TEST_F(PricingOnlineTest, StockOfReplyReachesBasketLines) {
    retailer(1);
    item("A", 4.0);
    // Start-up hands the catalogue model its user database; this test does it by hand.
    catalogServices().userDatabase = [] { return Manager::getLocalDB(); };
    auto users = Manager::getLocalDB();
    ASSERT_NE(users, nullptr);
    users->write([&] {
        users->create("CartProduct", {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 3}, {"productInStock", true}},
                      db::UpdatePolicy::modified);
    });
    server.on("POST", "/api/carts/price",
              test::Reply::json(R"({"data":{"summaryPrice":{"finalPrice":"3"},
                  "products":[{"productId":"A","quantity":"3","availableQuantity":"1"}]}})"));
    auto calculator = std::make_shared<OnlineCartCalculator>();
    std::vector<std::string> reloaded;
    calculator->setStockChangedHandler([&](const std::vector<std::string>& ids) { reloaded = ids; });
    run(*calculator, {{"A", 3}});
    EXPECT_THAT(reloaded, ::testing::ElementsAre("A"));
}

}  // namespace
}  // namespace kartova
