#include "CartsTest.hpp"

#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "support/LoopbackServer.hpp"
#include "support/WallTime.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace kartova {
namespace {

using apitest::runAndWait;
using Unit = rx::Unit;

/// The cart layer against a loopback server that answers every route with the envelope.
class CartAPILayerTest : public cartstest::CartsTest {
protected:
    void SetUp() override {
        CartsTest::SetUp();
        Constants::setURL_API(server.url("/api/"));
        api = std::dynamic_pointer_cast<DefaultCartAPILayer>(layer->apiCustomizationLayer()->cartAPILayer());
        ASSERT_TRUE(api);
    }
    void answer(const std::string& method, const std::string& path, const Json& data, int status = 200) {
        const Json body = status == 200 ? Json{{"responseType", "success"}, {"code", 200}, {"data", data}}
                                        : Json{{"responseType", "error"}, {"code", status}, {"data", {{"message", "no"}}}};
        server.on(method, "/api" + path, test::Reply::json(body.dump(), status));
    }
    test::RecordedRequest last() const { return server.requests().back(); }
    static Json body(const test::RecordedRequest& request) {
        return request.body.empty() ? Json() : Json::parse(request.body);
    }

    test::LoopbackServer server;
    std::shared_ptr<DefaultCartAPILayer> api;
};

TEST_F(CartAPILayerTest, RequestsTable) {
    auto cart = storedCart({{"uniqLocalId", 17}, {"cartId", 42}, {"name", "Home"}});
    const auto line = storedLine(cart, {{"uniqLocalID", 5}, {"productId", "123"}, {"quantity", 3}});
    struct Case {
        std::function<rx::SignalProducer<Unit, KovaError>()> call;
        std::string method;
        std::string target;
        Json body;
        std::size_t values;
    };
    const std::vector<Case> table{
        {[&] { return api->getCart(42); }, "GET", "/api/carts/42", nullptr, 0},
        {[&] { return api->getCartProducts(42); }, "GET", "/api/carts/42/products", nullptr, 0},
        {[&] { return api->updateCart(Cart::ShareStatus::checkout, 42); }, "POST", "/api/carts/42/status/checkout",
         Json::object(), 0},
        {[&] { return api->acceptCart(42); }, "POST", "/api/carts/42/accept", Json::object(), 0},
        {[&] { return api->share(cart, {"1001"}, {"972500000001"}); }, "POST", "/api/carts/42/share",
         Json{{"externalUserIds", {"1001"}}, {"mobilesNotLoginUsers", {"972500000001"}}}, 0},
        {[&] { return api->updateCart(cart); }, "PUT", "/api/carts/42", Json{{"name", "Home"}, {"uniqLocalId", 17}}, 0},
        {[&] { return api->updateCart(42, "New", 17); }, "PUT", "/api/carts/42", Json{{"name", "New"}, {"uniqLocalId", 17}}, 1},
        {[&] { return api->updateQuantity(line, cart); }, "POST", "/api/carts/42/products/123", Json{{"quantity", 3}}, 0},
        {[&] { return api->deleteProduct(line, cart); }, "DELETE", "/api/carts/42/products/123", Json::object(), 0},
        {[&] { return api->deleteCart(std::int64_t{42}); }, "DELETE", "/api/carts/42", Json::object(), 1},
        {[&] { return api->priceByDelivery({BasicCartProduct("123", 2)}, 7); }, "POST", "/api/carts/price",
         Json{{"products", {{{"productId", "123"}, {"quantity", 2}}}}, {"retailerId", 7}}, 0},
    };
    for (const auto* method : {"GET", "POST", "PUT", "DELETE"}) {
        for (const auto* path : {"/carts/42", "/carts/42/products", "/carts/42/status/checkout", "/carts/42/accept",
                                 "/carts/42/share", "/carts/42/products/123", "/carts/price"}) {
            answer(method, path, Json::object());
        }
    }
    for (const auto& c : table) {
        const auto run = runAndWait(c.call());
        EXPECT_EQ(run.completed, 1) << c.target;
        EXPECT_EQ(run.values.size(), c.values) << c.target;
        const auto request = last();
        EXPECT_EQ(request.method, c.method) << c.target;
        EXPECT_EQ(request.target, c.target);
        if (c.method != "GET") {
            EXPECT_EQ(body(request), c.body) << c.target;
        }
    }
}

TEST_F(CartAPILayerTest, CreateSendsEveryLineAndStoresTheServerId) {
    auto empty = storedCart({{"uniqLocalId", 17}});
    answer("POST", "/carts", Json{{"cartId", 900}});
    EXPECT_EQ(runAndWait(api->create(empty)).completed, 1);
    EXPECT_EQ(body(last()), (Json{{"name", ""}, {"uniqLocalId", "17"}, {"products", Json::array()}}));
    userDB()->refresh();
    EXPECT_EQ(empty.cartId(), 900);

    auto full = storedCart({{"uniqLocalId", 18}, {"name", "Full"}});
    storedLine(full, {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 2}});
    storedLine(full, {{"uniqLocalID", 2}, {"productId", "B"}, {"quantity", 0}, {"deleted", true}});
    server.on("POST", "/api/carts", test::Reply::json(R"({"responseType":"success","data":{"cartId":"x"}})"));
    EXPECT_EQ(runAndWait(api->create(full)).completed, 1);
    EXPECT_EQ(body(last())["products"], (Json{{{"productId", "A"}, {"quantity", 2}}, {{"productId", "B"}, {"quantity", 0}}}));
    userDB()->refresh();
    EXPECT_EQ(full.cartId(), -1);  // no integer id: nothing stored, still completed
}

TEST_F(CartAPILayerTest, IdsArePercentEncodedAsOneSegment) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 42}});
    const auto line = storedLine(cart, {{"uniqLocalID", 1}, {"productId", "a/b?c#d"}, {"quantity", 1}});
    answer("POST", "/carts/42/products/a/b?c#d", Json::object());
    EXPECT_EQ(runAndWait(api->updateQuantity(line, cart)).completed, 1);
    EXPECT_EQ(last().target, "/api/carts/42/products/a%2Fb%3Fc%23d");
}

TEST_F(CartAPILayerTest, QuantityFlagIsClearedOnlyForAnUnchangedLine) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 42}});
    const auto same = storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 2}, {"needUpdate", true},
                                        {"updatedAt", "2026-01-01T00:00:00.000Z"}});
    const auto edited = storedLine(cart, {{"uniqLocalID", 2}, {"productId", "B"}, {"quantity", 2}, {"needUpdate", true},
                                          {"updatedAt", "2026-01-01T00:00:00.000Z"}});
    const auto noTime = storedLine(cart, {{"uniqLocalID", 3}, {"productId", "C"}, {"quantity", 2}, {"needUpdate", true}});
    server.on("POST", "/api/carts/42/products/A", test::Reply::json(R"({"data":{}})"));
    server.on("POST", "/api/carts/42/products/C", test::Reply::json(R"({"data":{}})"));
    auto editDone = std::make_shared<std::atomic<bool>>(false);
    server.on("POST", "/api/carts/42/products/B", [&, editDone](const test::RecordedRequest&) {
        // Edited again while the request is on its way.
        dispatch::DispatchQueue::main().async([&, editDone] {
            userDB()->write([&] {
                CartProduct(edited).set("quantity", std::int64_t{4});
                CartProduct(edited).set("updatedAt", std::string("2026-01-01T00:00:01.000Z"));
            });
            *editDone = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(test::wallTime(5));
        while (!*editDone && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return test::Reply::json(R"({"data":{}})");
    });
    EXPECT_EQ(runAndWait(api->updateQuantity(same, cart)).completed, 1);
    EXPECT_EQ(runAndWait(api->updateQuantity(noTime, cart)).completed, 1);
    const auto producer = api->updateQuantity(edited, cart);
    bool done = false;
    producer.start(rx::Observer<Unit, KovaError>([&](const auto& e) { done = done || e.isTerminating(); }));
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    userDB()->refresh();
    EXPECT_FALSE(same.needUpdate());
    EXPECT_TRUE(noTime.needUpdate());
    EXPECT_TRUE(edited.needUpdate());
}

TEST_F(CartAPILayerTest, DeletionStepsRemoveTheLocalRecords) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 42}});
    const auto removed = storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"deleted", true}});
    const auto readded = storedLine(cart, {{"uniqLocalID", 2}, {"productId", "B"}, {"quantity", 2}});
    answer("DELETE", "/carts/42/products/A", Json::object());
    answer("DELETE", "/carts/42/products/B", Json::object());
    answer("DELETE", "/carts/42", Json::object());
    EXPECT_EQ(runAndWait(api->deleteProduct(removed, cart)).completed, 1);
    EXPECT_EQ(runAndWait(api->deleteProduct(readded, cart)).completed, 1);
    userDB()->refresh();
    EXPECT_TRUE(removed.isInvalidated());
    EXPECT_FALSE(readded.isInvalidated());  // added again meanwhile: kept

    EXPECT_EQ(runAndWait(api->deleteCart(cart)).completed, 1);
    userDB()->refresh();
    EXPECT_TRUE(cart.isInvalidated());
    EXPECT_TRUE(userDB()->objects<CartProduct>().isEmpty());
    // Already gone: nothing more happens.
    Cart detached;
    detached.set("cartId", std::int64_t{42});
    CartProduct unknown;
    unknown.set("uniqLocalID", std::int64_t{99});
    unknown.set("productId", std::string("A"));
    EXPECT_EQ(runAndWait(api->deleteProduct(unknown, detached)).completed, 1);
}

TEST_F(CartAPILayerTest, ErrorsChangeNothingLocally) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 42}});
    const auto line = storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"deleted", true}, {"needUpdate", true},
                                        {"updatedAt", "t"}});
    answer("DELETE", "/carts/42/products/A", nullptr, 500);
    answer("POST", "/carts/42/products/A", nullptr, 500);
    answer("DELETE", "/carts/42", nullptr, 404);
    for (const auto& producer : {api->deleteProduct(line, cart), api->updateQuantity(line, cart), api->deleteCart(cart)}) {
        const auto run = runAndWait(producer);
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.completed, 0);
    }
    userDB()->refresh();
    EXPECT_FALSE(line.isInvalidated());
    EXPECT_TRUE(line.needUpdate());
    EXPECT_FALSE(cart.isInvalidated());
}

TEST_F(CartAPILayerTest, GetCartsHandsTheListBackWithLocalIds) {
    answer("GET", "/carts", Json::array({Json{{"cartId", 5}, {"name", "A"}}, Json{{"name", "B"}}, 3}));
    const auto run = runAndWait(api->getCarts());
    ASSERT_EQ(run.values.size(), 1u);
    const auto& carts = run.values[0];
    ASSERT_EQ(carts.size(), 2u);
    EXPECT_EQ(carts[0]["uniqLocalId"], 5);
    EXPECT_TRUE(carts[1]["uniqLocalId"].is_null());
    EXPECT_TRUE(userDB()->objects<Cart>().isEmpty());  // the list is merged by its caller

    answer("GET", "/carts", Json::array());
    EXPECT_TRUE(runAndWait(api->getCarts()).values.at(0).empty());
    answer("GET", "/carts", Json{{"not", "a list"}});
    EXPECT_TRUE(runAndWait(api->getCarts()).error);
}

TEST_F(CartAPILayerTest, ReturnedBasketsAreMergedOnTheMainQueue) {
    answer("POST", "/carts/42/accept",
           Json{{"cartId", 42}, {"name", "Shared"}, {"status", "cart"}, {"permissionId", "member"},
                {"products", {{{"productId", "A"}, {"quantity", "2"}}}}});
    EXPECT_EQ(runAndWait(api->acceptCart(42)).completed, 1);
    ASSERT_TRUE(runUntil([&] { return service->fetchCart(42).has_value(); }));
    const auto cart = *service->fetchCart(42);
    EXPECT_EQ(cart.permissionId(), "member");
    EXPECT_EQ(cart.name(), "Shared");
    ASSERT_TRUE(service->fetchCartProduct(cart, "A", true));
    EXPECT_EQ(service->fetchCartProduct(cart, "A", true)->quantity(), 2);
}

TEST_F(CartAPILayerTest, UpdatedBasketClearsItsFlagOnlyWhenUnchanged) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 42}, {"name", "Sent"}, {"needUpdate", true},
                            {"updatedAt", "2026-01-01T00:00:00.000Z"}});
    answer("PUT", "/carts/42", Json{{"cartId", 42}, {"name", "Sent"}, {"updatedAt", "2026-01-01T00:00:05.000Z"}});
    EXPECT_EQ(runAndWait(api->updateCart(cart)).completed, 1);
    ASSERT_TRUE(runUntil([&] { return !cart.needUpdate(); }));
    EXPECT_EQ(cart.updatedAt(), "2026-01-01T00:00:05.000Z");

    service->change("Sent", cart);
    const auto producer = api->updateCart(cart);
    service->change("Renamed while sending", cart);
    EXPECT_EQ(runAndWait(producer).completed, 1);
    drain();
    EXPECT_TRUE(cart.needUpdate());
    EXPECT_EQ(cart.name(), "Renamed while sending");
}

}  // namespace
}  // namespace kartova
