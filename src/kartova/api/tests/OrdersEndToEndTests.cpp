#include "ApiTestSupport.hpp"

#include "foundation/Date.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "security/Keychain.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace kartova {
namespace {

using apitest::runAndWait;

double wallClockNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The orders layer against the demo backend: a checkout from time slots to a placed,
// listed and cancelled order.
class OrdersEndToEndTest : public apitest::DemoBackendTest {
protected:
    void SetUp() override {
        DemoBackendTest::SetUp();
        signIn("ann@example.com");
    }

    /// An account whose token the SDK presents, as after a sign-in.
    std::int64_t signIn(const std::string& email) {
        const auto user = *backend->state().createUser(email, "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(user), "userToken");
        return user;
    }

    OrderAPILayerProtocol& orders() { return *layer->apiCustomizationLayer()->orderAPILayer(); }

    static std::vector<Order> stored() {
        std::vector<Order> out;
        for (const auto& order : Manager::getLocalDB(true)->objects<Order>()) out.push_back(order);
        return out;
    }

    static Json checkoutBody(const Json& slot) {
        return {{"applicationId", "10042"},
                {"retailerId", 10042},
                {"orderId", ""},
                {"rate", 0},
                {"orderComment", "ring twice"},
                {"cartId", 9},
                {"deliveryInfo", {{"method", "address"}, {"objectId", "12"}, {"timeSlot", slot}}},
                {"paymentInfo", {{"method", "creditCard"}, {"objectId", "-1"}, {"iframeURL", ""}}},
                {"products", Json::array({{{"productId", "100003"}, {"quantity", "2.0"}, {"promotions", Json::array()}},
                                          {{"productId", "100007"}, {"quantity", "1.0"}}})},
                {"upsaleProducts", Json::array()},
                {"promotions", Json::array()},
                {"giftCarts", Json::array()}};
    }
};

TEST_F(OrdersEndToEndTest, CheckoutFromTimeSlotsToACancelledOrder) {
    // Slots per method, all still to come.
    const auto home = runAndWait(orders().getTimeSlots(DeliveryMethods::homeDelivery, "12"));
    ASSERT_EQ(home.values.size(), 1u);
    const auto slots = home.values.front();
    ASSERT_EQ(slots.size(), 12u);
    const foundation::DateFormatter slotTime(foundation::DateFormats::dateTime);
    for (const auto& slot : slots) {
        const auto start = slotTime.parse(slot.at("startTime").get<std::string>());
        ASSERT_TRUE(start);
        EXPECT_GT(start->secondsSince1970, wallClockNow());
    }
    EXPECT_EQ(runAndWait(orders().getTimeSlots(DeliveryMethods::pickUpInStore, "3")).values.front().size(), 9u);
    EXPECT_TRUE(runAndWait(orders().getTimeSlots(DeliveryMethods::checkOutInStore, "3")).values.front().empty());

    // Reserving holds the slot for a while; a released slot cannot be ordered.
    const auto reserved = runAndWait(orders().reserve(slots[0]));
    ASSERT_EQ(reserved.values.size(), 1u);
    EXPECT_NEAR(reserved.values.front().secondsSince1970, wallClockNow() + 15 * 60, 60);
    EXPECT_EQ(runAndWait(orders().reserve(slots[1])).completed, 1);
    EXPECT_EQ(runAndWait(orders().release(slots[1])).values.size(), 1u);
    const auto unreserved = runAndWait(orders().startOrder(checkoutBody(slots[1])));
    ASSERT_TRUE(unreserved.error);
    EXPECT_EQ(unreserved.error->code, 409);

    // Up-sale ids leave out what the basket holds.
    const auto ids = runAndWait(orders().sliderProductsIds(Json::array({{{"productId", "100000"}}})));
    ASSERT_EQ(ids.values.size(), 1u);
    EXPECT_EQ(ids.values.front().size(), 5u);
    EXPECT_EQ(std::count(ids.values.front().begin(), ids.values.front().end(), "100000"), 0);

    // Started: priced, not stored and not yet in the history.
    const auto started = runAndWait(orders().startOrder(checkoutBody(slots[0])));
    ASSERT_EQ(started.values.size(), 1u);
    ASSERT_TRUE(started.values.front());
    const auto& offer = *started.values.front();
    ASSERT_TRUE(offer.summaryPrice());
    EXPECT_EQ(offer.summaryPrice()->delivery(), "15.00");
    EXPECT_FALSE(offer.summaryPrice()->finalPrice().empty());
    EXPECT_EQ(offer.products().count(), 2u);
    ASSERT_TRUE(offer.createdAt());
    EXPECT_NEAR(offer.createdAt()->secondsSince1970, wallClockNow(), 60);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(runAndWait(orders().history()).values.size(), 1u);
    EXPECT_TRUE(stored().empty());

    // Placed: stored at once, and listed by the history.
    const auto placed = runAndWait(orders().continueOrder(checkoutBody(slots[0])));
    EXPECT_TRUE(placed.values.empty());
    EXPECT_EQ(placed.completed, 1);
    ASSERT_EQ(stored().size(), 1u);
    const auto orderId = stored().front().orderId();
    EXPECT_EQ(orderId, offer.orderId());
    EXPECT_EQ(stored().front().orderStatusName(), "WAITING_FOR_PROCESSING");
    Manager::clearLocalRealm();
    EXPECT_EQ(runAndWait(orders().history()).values.size(), 1u);
    ASSERT_EQ(stored().size(), 1u);
    const auto order = stored().front();
    EXPECT_EQ(order.orderId(), orderId);
    EXPECT_EQ(order.orderComment(), "ring twice");
    ASSERT_TRUE(order.deliveryInfo());
    EXPECT_EQ(order.deliveryInfo()->method(), "address");
    ASSERT_TRUE(order.deliveryInfo()->timeSlot());
    EXPECT_EQ(order.deliveryInfo()->timeSlot()->slotId(), slots[0].at("slotId").get<std::string>());

    const auto numericId = std::stoll(orderId);
    EXPECT_EQ(runAndWait(orders().status(numericId)).values, std::vector<std::int64_t>{2});
    EXPECT_EQ(runAndWait(orders().rate(numericId, 5)).completed, 1);
    EXPECT_EQ(runAndWait(orders().order(numericId)).completed, 1);
    const auto missing = runAndWait(orders().order(numericId + 1000));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code, 404);

    // Cancelled at the server and here; a second cancel is refused.
    const auto external = *order.externalOrderId();
    EXPECT_EQ(runAndWait(orders().cancel(external, "10042", 10042)).values, std::vector<bool>{true});
    EXPECT_EQ(stored().front().orderStatusName(), "CANCELED");
    const auto again = runAndWait(orders().cancel(external, "10042", 10042));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->code, 409);
    EXPECT_EQ(runAndWait(orders().status(numericId)).values, std::vector<std::int64_t>{8});

    // Another shopper has an order history of their own.
    signIn("bob@example.com");
    Manager::clearLocalRealm();
    EXPECT_EQ(runAndWait(orders().history()).values.size(), 1u);
    EXPECT_TRUE(stored().empty());
}

TEST_F(OrdersEndToEndTest, OrdersNeedASignedInShopper) {
    Manager::getKeychain().remove("userToken");
    const auto run = runAndWait(orders().history());
    ASSERT_TRUE(run.error || run.interrupted);
    EXPECT_TRUE(stored().empty());
}

}  // namespace
}  // namespace kartova
