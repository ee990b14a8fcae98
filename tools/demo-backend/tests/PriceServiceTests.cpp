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
    c.promotions = {{"B", {std::make_shared<BuyXGetYPromotion>(std::vector<std::string>{"B"}, 1, 1)}}};
    return c;
}

// The price service on a loopback backend with a signed-in shopper, whose token the headers carry.
struct PricingBackend {
    PricingBackend() { backend.addService(makePriceService(std::make_shared<PriceCatalogueStore>(catalogue()))); }
    // False when it cannot serve or make the shopper.
    bool start() {
        if (!backend.start()) return false;
        const auto user = backend.state().createUser("ann@example.com", "pw-1");
        if (!user) return false;
        headers = {{"Authorization", basic(backend.state().issueToken(*user))}};
        return true;
    }
    DemoBackend backend{BackendOptions{.dataFolder = projectFixturesFolder()}};
    httplib::Headers headers;
};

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

// The delivery is the price of the window reserved, and nothing before one is: the basket panel
// posts the same home delivery to the shopper's address, and the device, pricing the basket
// without the backend, adds no delivery to it. A pick-up pays none.
TEST(DemoPriceService, OnlyAReservedWindowIsPaidAsTheDelivery) {
    const Json lines = {{{"productId", "A"}, {"quantity", "3"}}};
    const struct {
        const char* what;
        Json deliveryInfo;
        const char* delivery;
        const char* final;
    } cases[] = {
        {"no delivery named", Json(), "0.00", "12.00"},
        {"home delivery, no slot yet", {{"method", "address"}, {"objectId", 12}}, "0.00", "12.00"},
        {"home delivery to an address id in a text", {{"method", "address"}, {"objectId", "12"}}, "0.00", "12.00"},
        {"home delivery without an address", {{"method", "address"}}, "0.00", "12.00"},
        {"store pick-up, no slot yet", {{"method", "store"}}, "0.00", "12.00"},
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

// The summary's VAT is the full rate's share of what the shopper pays, delivery included, as the
// placed order states it; nothing is sold at the low rate.
TEST(DemoPriceService, TheVatIncludedInThePaidPriceIsStated) {
    const Json lines = {{{"productId", "A"}, {"quantity", "3"}}, {{"productId", "B"}, {"quantity", "2"}}};
    const struct {
        const char* what;
        Json deliveryInfo;
        const char* final;
        const char* highVAT;
    } cases[] = {
        // 12 + 20 - 10 free: 22.00, of which 17/117 is 3.1966.
        {"no delivery", Json(), "22.00", "3.20"},
        // 22 + 15 delivery: 37.00, of which 17/117 is 5.376.
        {"home delivery window",
         {{"method", "address"}, {"objectId", "12"}, {"timeSlot", {{"slotId", "address-12-1767340800"}}}}, "37.00", "5.38"},
    };
    for (const auto& c : cases) {
        Json body{{"products", lines}};
        if (!c.deliveryInfo.is_null()) body["deliveryInfo"] = c.deliveryInfo;
        const auto answer = priceReply(catalogue(), body);
        ASSERT_EQ(answer.status, 200) << c.what;
        const Json summary = dataOf(answer)["summaryPrice"];
        EXPECT_EQ(summary["finalPrice"], c.final) << c.what;
        EXPECT_EQ(summary["hight_vat"], c.highVAT) << c.what;
        EXPECT_EQ(summary["low_vat"], "0.00") << c.what;
    }
}

// The slot list and the price call agree on what a window costs: the price the popup shows on
// a card is what the checkout's delivery row reads once that slot is reserved.
TEST(DemoPriceService, TheSlotListsPriceIsThePriceCallsDelivery) {
    PricingBackend pricing;
    ASSERT_TRUE(pricing.start());
    const auto& headers = pricing.headers;
    auto http = test::loopbackClient(pricing.backend.baseURL());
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

// A weighed product's price is per kilogram and its quantity counts sale steps: 0.1 kg of cod
// at 27.37 a kilogram adds 2.74, not 27.37.
TEST(DemoPriceService, WeighedLinesCostTheirKilogramPriceTimesTheirWeight) {
    PriceCatalogue shop;
    shop.prices = {{"cod", 27.37}, {"salmon", 80.0}, {"A", 4.0}, {"B", 10.0}};
    shop.saleSteps = {{"cod", 0.1}, {"salmon", 0.25}};
    shop.promotions = {
        {"salmon", {std::make_shared<BuyXGetYWithZPercentOffPromotion>(std::vector<std::string>{"salmon"}, 1, 1, 0.5)}},
        {"cod", {std::make_shared<NewPricePromotion>(std::vector<std::string>{"cod"}, 20.0)}}};
    PriceCatalogue noOffers = shop;
    noOffers.promotions.clear();
    const struct {
        const char* what;
        const PriceCatalogue* catalogue;
        Json products;
        const char* total;
        const char* final;
    } cases[] = {
        {"alone", &noOffers, {{{"productId", "cod"}, {"quantity", "1"}}}, "2.74", "2.74"},
        // 3 x 4 + 0.3 kg x 27.37 + 10.
        {"among pieces",
         &noOffers,
         {{{"productId", "A"}, {"quantity", "3"}}, {{"productId", "cod"}, {"quantity", "3"}}, {{"productId", "B"}, {"quantity", "1"}}},
         "30.21", "30.21"},
        // Four 250 g steps at 80 a kilogram, every second one half off.
        {"percent off", &shop, {{{"productId", "salmon"}, {"quantity", "4"}}}, "80.00", "60.00"},
        // A new price of 20 a kilogram: 0.2 kg of cod for 4.00, the pieces as they were.
        {"new kilogram price",
         &shop,
         {{{"productId", "cod"}, {"quantity", "2"}}, {{"productId", "A"}, {"quantity", "1"}}},
         "9.47", "8.00"},
    };
    for (const auto& c : cases) {
        const auto answer = priceReply(*c.catalogue, Json{{"products", c.products}});
        ASSERT_EQ(answer.status, 200) << c.what;
        const Json summary = dataOf(answer)["summaryPrice"];
        EXPECT_EQ(summary["totalPrice"], c.total) << c.what;
        EXPECT_EQ(summary["finalPrice"], c.final) << c.what;
    }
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
        // More units than any basket holds: the engine would make each of them.
        Json{{"products", {{{"productId", "A"}, {"quantity", "6000"}}, {{"productId", "B"}, {"quantity", "4001"}}}}},
        Json{{"products", {{{"productId", "A"}, {"quantity", "9223372036854775807"}}}}},
    };
    for (const auto& body : bad) {
        const auto answer = priceReply(catalogue(), body);
        EXPECT_EQ(answer.status, 400) << body.dump();
        EXPECT_EQ(Json::parse(answer.body)["responseType"], "error") << body.dump();
    }
}

TEST(DemoPriceService, PricesABasketOfAsManyUnitsAsItTakes) {
    const auto answer = priceReply(catalogue(), Json{{"products", {{{"productId", "A"}, {"quantity", "6000"}},
                                                                   {{"productId", "B"}, {"quantity", "4000"}}}}});
    ASSERT_EQ(answer.status, 200);
    // 6000 x 4 + 4000 x 10, every second B free.
    EXPECT_EQ(dataOf(answer)["summaryPrice"]["finalPrice"], "44000.00");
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
    PricingBackend pricing;
    ASSERT_TRUE(pricing.start());
    const auto& headers = pricing.headers;
    auto http = test::loopbackClient(pricing.backend.baseURL());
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


// The card processor's page speaks the language its caller asks in, else the one the
// configuration has the application speak (the app's backend calls name none), and shows the
// amount the shopper's basket was last priced at; before any pricing it only saves the card.
TEST(DemoPriceService, TheCardPageAsksForTheLastPricedAmountInTheShoppersLanguage) {
    struct Case {
        const char* language;  // the caller's Accept-Language; "" for none
        const char* configured;  // the configuration's languages; "" for the fixture's
        bool priced;
        const char* heading;
        const char* direction;
        const char* button;  // followed by the amount when priced
    };
    const Case cases[] = {
        {"en", "he,en", true, "<h1>Secure card payment</h1>", "dir=\"ltr\"", "Pay "},
        {"he-IL", "", true, "<h1>\u05EA\u05E9\u05DC\u05D5\u05DD \u05DE\u05D0\u05D5\u05D1\u05D8\u05D7", "dir=\"rtl\"", "\u05DC\u05EA\u05E9\u05DC\u05D5\u05DD "},
        {"", "he,en", true, "<h1>\u05EA\u05E9\u05DC\u05D5\u05DD \u05DE\u05D0\u05D5\u05D1\u05D8\u05D7", "dir=\"rtl\"", "\u05DC\u05EA\u05E9\u05DC\u05D5\u05DD "},
        {"", "en,he", false, "<h1>Secure card payment</h1>", "dir=\"ltr\"", "Save card"},
        {"he", "", false, "<h1>\u05EA\u05E9\u05DC\u05D5\u05DD", "dir=\"rtl\"", "\u05E9\u05DE\u05D9\u05E8\u05EA \u05DB\u05E8\u05D8\u05D9\u05E1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.configured + (c.priced ? " priced" : " not priced"));
        DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder()});
        if (*c.configured) backend.state().setLanguages(std::string(c.configured));
        backend.addService(makePriceService(std::make_shared<PriceCatalogueStore>(catalogue())));
        backend.addService(makeCreditCardService());
        ASSERT_TRUE(backend.start());
        const auto user = backend.state().createUser("ann@example.com", "pw-1");
        ASSERT_TRUE(user);
        httplib::Headers headers{{"Authorization", basic(backend.state().issueToken(*user))}};
        if (*c.language) headers.emplace("Accept-Language", c.language);
        auto http = test::loopbackClient(backend.baseURL());
        std::string amount;
        if (c.priced) {
            const Json basket{{"products", {{{"productId", "A"}, {"quantity", "1"}}, {{"productId", "B"}, {"quantity", "2"}}}}};
            const auto priced = http.Post("/api/carts/price", headers, basket.dump(), "application/json");
            ASSERT_TRUE(priced);
            amount = Json::parse(priced->body)["data"]["summaryPrice"]["finalPrice"].get<std::string>();
            ASSERT_EQ(amount, "14.00");
        }
        const auto validate = http.Get("/api/creditCards/validate", headers);
        ASSERT_TRUE(validate);
        ASSERT_EQ(validate->status, 200);
        const auto url = Json::parse(validate->body)["data"]["url"].get<std::string>();
        const auto page = http.Get(url.substr(backend.baseURL().size()));
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 200);
        const auto& html = page->body;
        EXPECT_NE(html.find(c.heading), std::string::npos) << html;
        EXPECT_NE(html.find(c.direction), std::string::npos) << html;
        const std::string money = !c.priced ? "" : "\u20AA" + amount;
        EXPECT_NE(html.find(std::string(c.button) + money + "</button>"), std::string::npos) << html;
        EXPECT_EQ(html.find("\u20AA") != std::string::npos, c.priced) << "the amount only once priced";
        std::size_t fields = 0;
        for (auto at = html.find("<input"); at != std::string::npos; at = html.find("<input", at + 1)) ++fields;
        EXPECT_EQ(fields, 4u) << "number, expiry, security code, holder's id";
        EXPECT_NE(html.find("placeholder=\"0000 0000 0000 0000\""), std::string::npos) << "the card number field";
        // Still moves on to the processor's confirm page, as the walk follows it.
        EXPECT_NE(html.find("url=/card/validation/confirm/success\""), std::string::npos);
    }
}

}  // namespace
}  // namespace kartova::demo
