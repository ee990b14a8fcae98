#include "ApiTestSupport.hpp"

#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace kartova {
namespace {

using apitest::runAndWait;
using test::RecordedRequest;
using test::Reply;

constexpr double kChristmasEve = 1766592309;  // 2025-12-24T16:05:09Z

Json orderObject(std::string id, Json createdAt, Json extra = Json::object()) {
    Json order = {{"orderId", std::move(id)}, {"applicationId", "10042"}, {"retailerId", 7}};
    if (!createdAt.is_null()) order["createdAt"] = std::move(createdAt);
    for (auto& [key, value] : extra.items()) order[key] = value;
    return order;
}

std::string dataEnvelope(const Json& data) { return Json{{"data", data}}.dump(); }

// The server's routes match decoded paths.
std::string decoded(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

class OrdersLayerTest : public apitest::BackendTest {
protected:
    OrderAPILayerProtocol& orders() {
        auto layer = CustomizationLayer::current()->apiCustomizationLayer()->orderAPILayer();
        EXPECT_NE(layer, nullptr);
        return *layer;
    }

    RecordedRequest last(std::string_view path) {
        RecordedRequest found;
        for (auto& request : server.requests())
            if (request.path == path) found = request;
        return found;
    }

    static std::vector<Order> stored() {
        std::vector<Order> out;
        for (const auto& order : Manager::getLocalDB(true)->objects<Order>()) out.push_back(order);
        return out;
    }
    static std::optional<Order> stored(const std::string& id) {
        return Manager::getLocalDB(true)->object<Order>(db::Value(id));
    }
};

// --- Requests ----------------------------------------------------------------------------------

TEST_F(OrdersLayerTest, EveryCallSendsItsMethodPathAndBodyAndEndsOnce) {
    struct Case {
        const char* name;
        std::function<int(OrderAPILayerProtocol&)> run;  // number of terminal events
        std::string method;
        std::string target;
        Json answer;
        Json body;  // null: no body expected (GET)
    };
    auto ends = [](const auto& run) { return run.terminals(); };
    const Json slot = {{"slotId", "s-1"}, {"startTime", "2031-05-06 08:00:00"}};
    const std::vector<Case> cases = {
        {"rate", [&](auto& l) { return ends(runAndWait(l.rate(41, 5))); }, "POST", "/api/orders/rate",
         Json::object(), Json{{"rate", 5}, {"orderId", 41}}},
        {"status", [&](auto& l) { return ends(runAndWait(l.status(41))); }, "GET", "/api/orders/41/status",
         Json{{"status", 2}}, nullptr},
        {"time slots, home delivery",
         [&](auto& l) { return ends(runAndWait(l.getTimeSlots(DeliveryMethods::homeDelivery, "12"))); }, "GET",
         "/api/order/delivery/address/12", Json::array(), nullptr},
        {"time slots, pick-up with an id that is one segment",
         [&](auto& l) { return ends(runAndWait(l.getTimeSlots(DeliveryMethods::pickUpInStore, "a/b?c"))); },
         "GET", "/api/order/delivery/store/a%2Fb%3Fc", Json::array(), nullptr},
        {"time slots, check-out in store",
         [&](auto& l) { return ends(runAndWait(l.getTimeSlots(DeliveryMethods::checkOutInStore, "3"))); }, "GET",
         "/api/order/delivery/checkOutInStore/3", Json::array(), nullptr},
        {"time slots, none", [&](auto& l) { return ends(runAndWait(l.getTimeSlots(DeliveryMethods::none, ""))); },
         "GET", "/api/order/delivery/none/", Json::array(), nullptr},
        {"continue", [&](auto& l) { return ends(runAndWait(l.continueOrder(Json{{"cartId", 9}, {"rate", 0}}))); },
         "POST", "/api/orders/continue", Json::object(), Json{{"cartId", 9}, {"rate", 0}}},
        {"order", [&](auto& l) { return ends(runAndWait(l.order(77))); }, "GET", "/api/orders/77", Json::object(),
         nullptr},
        {"start", [&](auto& l) { return ends(runAndWait(l.startOrder(Json{{"cartId", 9}}))); }, "POST",
         "/api/orders/start", Json::object(), Json{{"cartId", 9}}},
        {"reserve", [&](auto& l) { return ends(runAndWait(l.reserve(slot))); }, "POST", "/api/order/delivery/reserve",
         Json{{"validUntil", "2031-05-06T07:00:00+0000"}}, slot},
        {"release with an empty slot", [&](auto& l) { return ends(runAndWait(l.release(Json::object()))); }, "POST",
         "/api/order/delivery/release", Json::object(), Json::object()},
        {"up-sale ids",
         [&](auto& l) { return ends(runAndWait(l.sliderProductsIds(Json::array({{{"productId", "p1"}}})))); },
         "POST", "/api/orders/upsale", Json{{"products", Json::array()}},
         Json{{"products", Json::array({{{"productId", "p1"}}})}}},
        {"cancel", [&](auto& l) { return ends(runAndWait(l.cancel("ext-1", "10042", 7))); }, "PUT",
         "/api/orders/cancel", Json::object(),
         Json{{"externalOrderId", "ext-1"}, {"applicationId", "10042"}, {"retailerId", 7}}},
        {"history", [&](auto& l) { return ends(runAndWait(l.history())); }, "GET", "/api/orders", Json::array(),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on(c.method, decoded(c.target), Reply::json(dataEnvelope(c.answer)));
        EXPECT_EQ(c.run(orders()), 1);
        const auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        const auto& request = requests.back();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        if (c.body.is_null()) {
            EXPECT_TRUE(request.body.empty()) << request.body;
        } else {
            EXPECT_EQ(Json::parse(request.body), c.body);
        }
    }
}

TEST_F(OrdersLayerTest, InvoicePathAndCardValidationEndings) {
    EXPECT_EQ(DefaultOrdersRequests::reciept(1234).path(), "orders/invoice/1234");
    EXPECT_EQ(DefaultOrdersRequests::reciept(1234).requestMethod(), net::HttpMethod::get);
    EXPECT_EQ(orders().cardValidationSuccessPath(), "card/validation/confirm/success");
    EXPECT_EQ(orders().cardValidationFailurePath(), "card/validation/confirm/fail");
}

// --- Answers -----------------------------------------------------------------------------------

TEST_F(OrdersLayerTest, ReservationExpiryIsReadWithItsOwnOffset) {
    server.onSequence("POST", "/api/order/delivery/reserve",
                      {Reply::json(R"({"data": {"validUntil": "2019-05-01T10:30:00+0300"}})"),
                       Reply::json(R"({"data": {}})"), Reply::json(R"({"data": {"validUntil": 1556695800}})"),
                       Reply::json(R"({"data": {"validUntil": "tomorrow"}})"), Reply::json(R"({"data": []})")});
    const auto reserved = runAndWait(orders().reserve(Json{{"slotId", "1"}}));
    ASSERT_EQ(reserved.values.size(), 1u);
    EXPECT_EQ(reserved.values.front().secondsSince1970, 1556695800);
    EXPECT_EQ(reserved.completed, 1);
    for (int i = 0; i < 4; ++i) {
        const auto corrupt = runAndWait(orders().reserve(Json::object()));
        EXPECT_TRUE(corrupt.values.empty());
        ASSERT_TRUE(corrupt.error);
        EXPECT_EQ(*corrupt.error, KovaError::badServerResponse());
        EXPECT_EQ(corrupt.error->code, 100500);
    }
}

TEST_F(OrdersLayerTest, SlotsIdsAndStatusAreHandedBackAsAnswered) {
    const Json slots = Json::array({{{"slotId", "s-1"}, {"price", "10"}}, {{"slotId", "s-2"}, {"extra", true}}});
    server.on("GET", "/api/order/delivery/address/12", Reply::json(dataEnvelope(slots)));
    const auto listed = runAndWait(orders().getTimeSlots(DeliveryMethods::homeDelivery, "12"));
    ASSERT_EQ(listed.values.size(), 1u);
    EXPECT_EQ(Json(listed.values.front()), slots);

    server.on("POST", "/api/orders/upsale", Reply::json(R"({"data": {"products": ["p3", 4, "p1"]}})"));
    EXPECT_EQ(runAndWait(orders().sliderProductsIds(Json::array())).values,
              (std::vector<std::vector<std::string>>{{"p3", "p1"}}));

    server.on("GET", "/api/orders/5/status", Reply::json(R"({"data": {"status": 6, "orderStatusName": "IN_DELIVERY"}})"));
    EXPECT_EQ(runAndWait(orders().status(5)).values, std::vector<std::int64_t>{6});

    // Other shapes are corrupted answers, never a crash or a silent success.
    server.on("GET", "/api/order/delivery/store/1", Reply::json(R"({"data": {"slotId": "s"}})"));
    server.on("POST", "/api/orders/upsale", Reply::json(R"({"data": ["p1"]})"));
    server.on("GET", "/api/orders/5/status", Reply::json(R"({"data": {"status": "NEW"}})"));
    EXPECT_EQ(runAndWait(orders().getTimeSlots(DeliveryMethods::pickUpInStore, "1")).error, KovaError::badServerResponse());
    EXPECT_EQ(runAndWait(orders().sliderProductsIds(Json::array())).error, KovaError::badServerResponse());
    EXPECT_EQ(runAndWait(orders().status(5)).error, KovaError::badServerResponse());
}

TEST_F(OrdersLayerTest, HistoryStoresOrdersWithADateTextAndSendsOneValue) {
    const Json history = Json::array({
        orderObject("o-1", "Wed Dec 24 18:05:09 GMT+02:00 2025",
                    {{"summaryPrice", {{"finalPrice", "12.50"}, {"canPurchase", true}}},
                     {"products", Json::array({{{"productId", "p1"}, {"quantity", "2"}}})},
                     {"giftCarts", Json::array({"g-1", "g-2"})},
                     {"unknownMember", 1}}),
        orderObject("o-2", nullptr),                          // no creation date text: not used
        orderObject("o-3", "24/12/2025", {{"orderStatusName", "NEW"}}),  // unreadable date: stored without
        "not an order",
    });
    server.on("GET", "/api/orders", Reply::json(dataEnvelope(history)));
    const auto run = runAndWait(orders().history());
    EXPECT_EQ(run.values.size(), 1u);
    EXPECT_EQ(run.completed, 1);
    EXPECT_FALSE(run.error);

    EXPECT_EQ(stored().size(), 2u);
    EXPECT_FALSE(stored("o-2"));
    const auto first = stored("o-1");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->createdAt());
    EXPECT_EQ(first->createdAt()->secondsSince1970, kChristmasEve);
    ASSERT_TRUE(first->summaryPrice());
    EXPECT_EQ(first->summaryPrice()->finalPrice(), "12.50");
    EXPECT_TRUE(first->summaryPrice()->canPurchase());
    ASSERT_EQ(first->products().count(), 1u);
    EXPECT_EQ(first->products()[0].quantity(), "2");
    EXPECT_EQ(first->giftCarts().count(), 2u);
    EXPECT_EQ(first->retailerId(), 7);
    const auto third = stored("o-3");
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->createdAt());
    EXPECT_EQ(third->orderStatusName(), "NEW");
}

TEST_F(OrdersLayerTest, AStoredOrderIsUpdatedInPlaceAndOddMembersDoNotCostTheHistory) {
    server.onSequence(
        "GET", "/api/orders",
        {Reply::json(dataEnvelope(Json::array({orderObject("o-1", "Sun Jan 04 00:00:00 UTC 2026",
                                                           {{"orderComment", "ring twice"}, {"rate", 3}})}))),
         // The second answer has a null where a text is required and a text where a number is.
         Reply::json(dataEnvelope(Json::array(
             {orderObject("o-1", "Sun Jan 04 00:00:00 UTC 2026",
                          {{"orderStatusName", "IN_DELIVERY"}, {"applicationId", nullptr}, {"rate", "five"},
                           {"orderComment", nullptr}}),
              orderObject("o-4", "Mon Mar 02 09:15:00 UTC 2026", {{"isEditAvailable", "yes"}})})))});
    EXPECT_EQ(runAndWait(orders().history()).values.size(), 1u);
    EXPECT_EQ(runAndWait(orders().history()).values.size(), 1u);

    ASSERT_EQ(stored().size(), 2u);
    const auto updated = stored("o-1");
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->orderStatusName(), "IN_DELIVERY");
    EXPECT_EQ(updated->rate(), 3);               // a text for a number keeps what was stored
    EXPECT_EQ(updated->applicationId(), "");     // null clears
    EXPECT_FALSE(updated->orderComment());
    const auto added = stored("o-4");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->createdAt()->secondsSince1970, 1772442900);
    EXPECT_FALSE(added->isEditAvailable());
}

TEST_F(OrdersLayerTest, HistoryThatIsNotAListFailsAndStoresNothing) {
    server.on("GET", "/api/orders", Reply::json(R"({"data": {"orderId": "o-1"}})"));
    const auto run = runAndWait(orders().history());
    EXPECT_EQ(run.error, KovaError::badServerResponse());
    EXPECT_TRUE(run.values.empty());
    EXPECT_TRUE(stored().empty());

    server.on("GET", "/api/orders", Reply::json(R"({"message": "down"})", 500));
    const auto refused = runAndWait(orders().history());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 500);
}

TEST_F(OrdersLayerTest, ContinuedOrderIsStoredAndTheProducerSendsNothing) {
    server.on("POST", "/api/orders/continue",
              Reply::json(dataEnvelope(orderObject("o-9", "Sun Jan 04 00:00:00 UTC 2026",
                                                   {{"externalOrderId", "ext-9"}, {"orderStatusName", "NEW"}}))));
    const auto run = runAndWait(orders().continueOrder(Json{{"cartId", 1}}));
    EXPECT_TRUE(run.values.empty());
    EXPECT_EQ(run.completed, 1);
    const auto order = stored("o-9");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->externalOrderId(), "ext-9");
    EXPECT_EQ(order->createdAt()->secondsSince1970, 1767484800);

    // Without a date text the answer is not stored, and the call still completes.
    server.on("POST", "/api/orders/continue", Reply::json(dataEnvelope(orderObject("o-10", nullptr))));
    EXPECT_EQ(runAndWait(orders().continueOrder(Json::object())).completed, 1);
    EXPECT_FALSE(stored("o-10"));
}

TEST_F(OrdersLayerTest, StartedOrderIsAnUnstoredRecordOrNone) {
    server.onSequence(
        "POST", "/api/orders/start",
        {Reply::json(dataEnvelope(orderObject(
             "o-5", "Sun Jan 04 00:00:00 UTC 2026",
             {{"summaryPrice", {{"totalPrice", "30"}, {"discount", nullptr}, {"canPurchase", true}, {"bogus", 1}}},
              {"deliveryInfo", {{"method", "address"}, {"timeSlot", {{"slotId", "s-1"}}}}},
              {"trackingUrl", nullptr}}))),
         Reply::json(dataEnvelope(orderObject("o-6", "Sun Jan 04 00:00:00 UTC 2026", {{"summaryPrice", "none"}}))),
         Reply::json(dataEnvelope(orderObject("o-7", nullptr)))});

    const auto started = runAndWait(orders().startOrder(Json{{"cartId", 3}}));
    ASSERT_EQ(started.values.size(), 1u);
    ASSERT_TRUE(started.values.front());
    const auto& order = *started.values.front();
    EXPECT_FALSE(order.isManaged());
    EXPECT_EQ(order.orderId(), "o-5");
    EXPECT_EQ(order.createdAt()->secondsSince1970, 1767484800);
    ASSERT_TRUE(order.summaryPrice());
    EXPECT_EQ(order.summaryPrice()->totalPrice(), "30");
    EXPECT_EQ(order.summaryPrice()->discount(), "");
    EXPECT_TRUE(order.summaryPrice()->canPurchase());
    ASSERT_TRUE(order.deliveryInfo());
    EXPECT_EQ(order.deliveryInfo()->method(), "address");
    ASSERT_TRUE(order.deliveryInfo()->timeSlot());
    EXPECT_EQ(order.deliveryInfo()->timeSlot()->slotId(), "s-1");
    EXPECT_FALSE(order.trackingUrl());

    const auto withoutSummary = runAndWait(orders().startOrder(Json::object()));
    ASSERT_EQ(withoutSummary.values.size(), 1u);
    ASSERT_TRUE(withoutSummary.values.front());
    EXPECT_FALSE(withoutSummary.values.front()->summaryPrice());

    const auto none = runAndWait(orders().startOrder(Json::object()));
    EXPECT_EQ(none.values.size(), 1u);
    EXPECT_FALSE(none.values.front());
    EXPECT_EQ(none.completed, 1);
    EXPECT_TRUE(stored().empty());
}

// An integer field beyond 64 bits, as a double or as a whole number, is left out with a log line
// (converting such a double was undefined); whole doubles within the range still fit.
TEST_F(OrdersLayerTest, IntegerMembersBeyondSixtyFourBitsAreLeftOut) {
    struct Case {
        const char* rateText;  // as the server writes it
        std::optional<std::int64_t> rate;  // none: left out
    };
    const std::vector<Case> cases = {
        {"1e19", std::nullopt},
        {"-1e19", std::nullopt},
        {"9223372036854775808.0", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"9223372036854775807", 9223372036854775807},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"-9.2e18", -9200000000000000000},
        {"4.0", 4},
        {"2.5", std::nullopt},
    };
    std::vector<Reply> replies;
    for (const auto& c : cases) {
        std::string body = dataEnvelope(orderObject("o-9", "Sun Jan 04 00:00:00 UTC 2026", {{"rate", "RATE"}}));
        body.replace(body.find("\"RATE\""), 6, c.rateText);
        replies.push_back(Reply::json(body));
    }
    server.onSequence("POST", "/api/orders/start", replies);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rateText);
        apitest::LogCapture log;
        const auto started = runAndWait(orders().startOrder(Json{{"cartId", 3}}));
        ASSERT_EQ(started.values.size(), 1u);
        ASSERT_TRUE(started.values.front());
        const auto& order = *started.values.front();
        EXPECT_EQ(order.orderId(), "o-9");
        EXPECT_EQ(order.rate(), c.rate.value_or(0));
        const auto lines = log.lines();
        const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("the member rate of Order does not fit its field and is left out") != std::string::npos;
        });
        EXPECT_EQ(logged, !c.rate.has_value());
    }
}

TEST_F(OrdersLayerTest, CancelMarksTheStoredOrderAndSucceedsWhenItIsNotStored) {
    localRealmWriterWithRealm([](db::Database& database) {
        database.create(Order::schema().className(),
                        Json{{"orderId", "o-1"}, {"externalOrderId", "ext-1"}, {"orderStatusName", "NEW"}});
    });
    server.onSequence("PUT", "/api/orders/cancel",
                      {Reply::json(R"({"message": "too late"})", 409), Reply::json(R"({"data": null})"),
                       Reply::text("", 204)});

    const auto refused = runAndWait(orders().cancel("ext-1", "10042", 7));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 409);
    EXPECT_EQ(stored("o-1")->orderStatusName(), "NEW");

    const auto cancelled = runAndWait(orders().cancel("ext-1", "10042", 7));
    EXPECT_EQ(cancelled.values, std::vector<bool>{true});
    EXPECT_EQ(cancelled.completed, 1);
    EXPECT_EQ(stored("o-1")->orderStatusName(), "CANCELED");

    // The server accepted it; the history holding the order has not been loaded here yet.
    const auto notStored = runAndWait(orders().cancel("ext-404", "10042", 7));
    EXPECT_EQ(notStored.values, std::vector<bool>{true});
    EXPECT_FALSE(notStored.error);
    EXPECT_EQ(stored().size(), 1u);
}

TEST(OrderAnswerMapping, CreationDateTexts) {
    struct Case {
        Json createdAt;
        std::optional<Json> expected;  // none: the object is not used
    };
    const std::vector<Case> cases = {
        {"Sun Jan 04 00:00:00 UTC 2026", Json(1767484800.0)},
        {"Wed Dec 24 18:05:09 GMT+02:00 2025", Json(kChristmasEve)},
        {"2026-01-04T00:00:00Z", Json(nullptr)},
        {"", Json(nullptr)},
        {1767484800, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.createdAt.dump());
        const auto parsed = DefaultOrdersAPILayer::parseOrder(Json{{"createdAt", c.createdAt}, {"orderId", "x"}});
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->at("createdAt"), *c.expected);
            EXPECT_EQ(parsed->at("orderId"), "x");
        }
    }
    EXPECT_FALSE(DefaultOrdersAPILayer::parseOrder(Json{{"orderId", "x"}}));
    EXPECT_FALSE(DefaultOrdersAPILayer::parseOrder(Json::array()));
}

}  // namespace
}  // namespace kartova
