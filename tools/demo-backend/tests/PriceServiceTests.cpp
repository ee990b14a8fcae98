#include "BasicAuthorization.hpp"
#include "demobackend/PriceService.hpp"
#include "demobackend/TestBackend.hpp"

#include "support/LoopbackClient.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

namespace kartova::demo {
namespace {

PriceCatalogue catalogue() {
    PriceCatalogue c;
    c.prices = {{"A", 4.0}, {"B", 10.0}};
    c.stock = {{"A", 2}};
    c.promotions = {std::make_shared<BuyXGetYPromotion>(std::vector<std::string>{"B"}, 1, 1)};
    return c;
}

Json dataOf(const DemoResponse& response) { return Json::parse(response.body)["data"]; }

TEST(DemoPriceService, PricesPostedLinesWithTheCataloguePromotions) {
    const auto answer = priceReply(catalogue(), Json{{"deliveryInfo", {{"method", "address"}}},
                                                     {"products",
                                                      {{{"productId", "A"}, {"quantity", "3"}},
                                                       {{"productId", "unknown"}, {"quantity", "1"}},
                                                       {{"productId", "B"}, {"quantity", "2"}}}}});
    ASSERT_EQ(answer.status, 200);
    const Json data = dataOf(answer);
    // 3 x 4 + 2 x 10, one B free.
    EXPECT_EQ(data["summaryPrice"]["totalPrice"], "32.00");
    EXPECT_EQ(data["summaryPrice"]["totalPriceBeforeDiscount"], "32.00") << "the price before the promotions";
    EXPECT_EQ(data["summaryPrice"]["finalPrice"], "22.00");
    EXPECT_EQ(data["summaryPrice"]["discount"], "10.00");
    EXPECT_EQ(data["summaryPrice"]["delivery"], "0.00");
    // Stock only for products whose stock is known: 3 asked, 2 there.
    EXPECT_EQ(data["products"],
              (Json::array({{{"productId", "A"}, {"quantity", "3"}, {"availableQuantity", "2"}}})));
}

// The checkout prices its basket again once a slot is reserved: the slot's price is the delivery.
TEST(DemoPriceService, AReservedSlotIsPaidAsTheDelivery) {
    const Json lines = {{{"productId", "A"}, {"quantity", "3"}}};
    const struct {
        const char* what;
        Json deliveryInfo;
        const char* delivery;
        const char* final;
    } cases[] = {
        {"no delivery named", Json(), "0.00", "12.00"},
        {"home delivery, no slot yet", {{"method", "address"}, {"objectId", "12"}}, "0.00", "12.00"},
        {"home delivery window",
         {{"method", "address"}, {"objectId", "12"}, {"timeSlot", {{"slotId", "address-12-1767340800"}}}},
         "15.00", "27.00"},
        {"store pick-up window", {{"method", "store"}, {"timeSlot", {{"slotId", "store-3-1767340800"}}}}, "0.00", "12.00"},
        {"slot without an id", {{"method", "address"}, {"timeSlot", Json::object()}}, "0.00", "12.00"},
        {"slot id without a method", {{"method", "address"}, {"timeSlot", {{"slotId", "17"}}}}, "0.00", "12.00"},
        {"slot id not a text", {{"method", "address"}, {"timeSlot", {{"slotId", 17}}}}, "0.00", "12.00"},
    };
    for (const auto& c : cases) {
        Json body{{"products", lines}};
        if (!c.deliveryInfo.is_null()) body["deliveryInfo"] = c.deliveryInfo;
        const auto answer = priceReply(catalogue(), body);
        ASSERT_EQ(answer.status, 200) << c.what;
        const Json summary = dataOf(answer)["summaryPrice"];
        EXPECT_EQ(summary["delivery"], c.delivery) << c.what;
        EXPECT_EQ(summary["finalPrice"], c.final) << c.what;
        EXPECT_EQ(summary["totalPrice"], "12.00") << c.what;
    }
}

// The slot list and the price call agree on what a window costs: the price the popup shows on
// a card is what the checkout's delivery row reads once that slot is reserved.
TEST(DemoPriceService, TheSlotListsPriceIsThePriceCallsDelivery) {
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder()});
    backend.addService(makePriceService(std::make_shared<PriceCatalogueStore>(catalogue())));
    ASSERT_TRUE(backend.start());
    const auto user = backend.state().createUser("ann@example.com", "pw-1");
    ASSERT_TRUE(user);
    const httplib::Headers headers{{"Authorization", basic(backend.state().issueToken(*user))}};
    auto http = test::loopbackClient(backend.baseURL());
    for (const char* method : {"address", "store"}) {
        const auto listed = http.Get((std::string("/api/order/delivery/") + method + "/12").c_str(), headers);
        ASSERT_TRUE(listed && listed->status == 200) << method;
        const auto slots = Json::parse(listed->body)["data"];
        ASSERT_TRUE(slots.is_array() && !slots.empty()) << method;
        const auto& slot = slots[0];
        const Json body{{"deliveryInfo", {{"method", method}, {"objectId", "12"}, {"timeSlot", {{"slotId", slot["slotId"]}}}}},
                        {"products", {{{"productId", "A"}, {"quantity", "1"}}}}};
        const auto priced = http.Post("/api/carts/price", headers, body.dump(), "application/json");
        ASSERT_TRUE(priced && priced->status == 200) << method;
        EXPECT_EQ(Json::parse(priced->body)["data"]["summaryPrice"]["delivery"], slot["price"]) << method;
    }
}

TEST(DemoPriceService, AmountsAreWholeCents) {
    PriceCatalogue prices;
    prices.prices = {{"A", 0.1}, {"B", 0.2}, {"C", 27.81}};
    const auto answer = priceReply(prices, Json{{"products",
                                                 {{{"productId", "A"}, {"quantity", "1"}},
                                                  {{"productId", "B"}, {"quantity", "1"}},
                                                  {{"productId", "C"}, {"quantity", "3"}}}}});
    ASSERT_EQ(answer.status, 200);
    // 0.1 + 0.2 + 3 x 27.81 sums to 83.72999999999999 in binary.
    const Json summary = dataOf(answer)["summaryPrice"];
    EXPECT_EQ(summary["totalPrice"], "83.73");
    EXPECT_EQ(summary["finalPrice"], "83.73");
}

TEST(DemoPriceService, EmptyBasketIsAnEmptySummary) {
    const auto answer = priceReply(catalogue(), Json{{"products", Json::array()}});
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(dataOf(answer)["summaryPrice"]["finalPrice"], "0.00");
    EXPECT_TRUE(dataOf(answer)["products"].empty());
}

TEST(DemoPriceService, RefusesMalformedBaskets) {
    const Json bad[] = {
        Json(),
        Json::array(),
        Json{{"products", "A"}},
        Json{{"other", Json::array()}},
        Json{{"products", {"A"}}},
        Json{{"products", {{{"quantity", "1"}}}}},
        Json{{"products", {{{"productId", 7}, {"quantity", "1"}}}}},
        Json{{"products", {{{"productId", "A"}}}}},
        Json{{"products", {{{"productId", "A"}, {"quantity", 2}}}}},
        Json{{"products", {{{"productId", "A"}, {"quantity", "2.5"}}}}},
        Json{{"products", {{{"productId", "A"}, {"quantity", "-1"}}}}},
        Json{{"products", {{{"productId", "A"}, {"quantity", ""}}}}},
        Json{{"products", {{{"productId", "A"}, {"quantity", "99999999999999999999"}}}}},
    };
    for (const auto& body : bad) {
        const auto answer = priceReply(catalogue(), body);
        EXPECT_EQ(answer.status, 400) << body.dump();
        EXPECT_EQ(Json::parse(answer.body)["responseType"], "error") << body.dump();
    }
}

TEST(DemoPriceService, StoreSwapsTheCatalogueWhileReadersKeepTheirs) {
    PriceCatalogueStore store(catalogue());
    const auto before = store.get();
    store.set(PriceCatalogue{});
    EXPECT_EQ(before->prices.size(), 2u);
    EXPECT_TRUE(store.get()->prices.empty());
}

TEST(DemoPriceService, NoCatalogueFromAMissingFile) {
    EXPECT_FALSE(loadPriceCatalogue("/nonexistent/catalog.kdb", 0).has_value());
}

TEST(DemoPriceService, AStartedOrderIsPricedAsThePriceCallPricesItsBasket) {
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder()});
    backend.addService(makePriceService(std::make_shared<PriceCatalogueStore>(catalogue())));
    ASSERT_TRUE(backend.start());
    const auto user = backend.state().createUser("ann@example.com", "pw-1");
    ASSERT_TRUE(user);
    const httplib::Headers headers{{"Authorization", basic(backend.state().issueToken(*user))}};
    auto http = test::loopbackClient(backend.baseURL());
    const auto post = [&](const char* path, const Json& body) {
        const auto answer = http.Post((std::string("/api/") + path).c_str(), headers, body.dump(), "application/json");
        EXPECT_TRUE(answer);
        EXPECT_EQ(answer ? answer->status : 0, 200) << path;
        return answer ? Json::parse(answer->body)["data"] : Json();
    };
    // A home delivery well under any delivery minimum: the price call sells it, so must the order.
    const Json basket{{"cartId", 4},
                      {"deliveryInfo", {{"method", "address"}, {"objectId", "12"}}},
                      {"products", {{{"productId", "A"}, {"quantity", "3"}}, {{"productId", "B"}, {"quantity", "2"}}}}};
    const auto quoted = post("carts/price", basket)["summaryPrice"];
    ASSERT_TRUE(quoted.value("canPurchase", false));
    const auto started = post("orders/start", basket);
    const auto& summary = started["summaryPrice"];
    EXPECT_EQ(summary["canPurchase"], true);
    for (const char* key : {"totalPrice", "discount", "totalPriceBeforeDiscount", "minimum"}) {
        EXPECT_EQ(summary[key], quoted[key]) << key;
    }
    // The home delivery comes on top of the basket: 22 + 15.
    EXPECT_EQ(summary["delivery"], "15.00");
    EXPECT_EQ(summary["finalPrice"], "37.00");
    ASSERT_EQ(started["products"].size(), 2u);
    EXPECT_EQ(started["products"][0]["unitPrice"], "4.00");
    EXPECT_EQ(started["products"][1]["unitPrice"], "10.00");
}

}  // namespace
}  // namespace kartova::demo
