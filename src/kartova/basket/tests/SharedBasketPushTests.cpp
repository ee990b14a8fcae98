#include "BasketPanelTest.hpp"

#include "kartova/basket/BasketUserMessageNotification.hpp"
#include "kartova/basket/SharedBasketPushHandling.hpp"
#include "ui/components/BannerPresenter.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::BasketPanelTest;

class SharedBasketPushTest : public BasketPanelTest {
protected:
    void SetUp() override {
        BasketPanelTest::SetUp();
        handling = std::make_unique<SharedBasketPushHandling>(SharedBasketPushHandling::Shelf{
            [this] { return host ? host->panel : nullptr; }, nullptr, [] { return true; }, [this] { ++stripRefreshes; }});
    }
    void TearDown() override {
        handling.reset();
        BasketPanelTest::TearDown();
    }
    static CartPushContainer push(std::int64_t cartId, std::string phone = "+972541112222") {
        CartPushContainer p;
        p.id = 5;
        p.cart = CartPushObject{"Family", "checkout", cartId};
        p.performer = CartPerformerPushObject{std::nullopt, std::move(phone), 31, "Noa", "Bar"};
        return p;
    }
    /// A basket shared with the shopper, active, with the first product once.
    Cart sharedActive(std::int64_t id) {
        const Cart basket = cart(id, "shared", id);
        add(basket, 0, 1);
        ActivationService::current()->setActive(basket);
        return basket;
    }
    std::int64_t quantityOfFirst(const Cart& basket) {
        const auto lines = basket.products().filter("productId == %@", ids[0]);
        return lines.count() == 0 ? 0 : lines[0].quantity();
    }
    bool bannerShows() { return ui::BannerPresenter::shared().current() != nullptr; }

    std::unique_ptr<SharedBasketPushHandling> handling;
    int stripRefreshes = 0;
};

TEST_F(SharedBasketPushTest, PushedQuantitiesMustBeWholeNumbers) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases{
        {"3", 3}, {" 12 ", 12}, {"0", 0}, {"", std::nullopt}, {"abc", std::nullopt},
        {"2x", std::nullopt}, {"-1", std::nullopt}, {"1.5", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(SharedBasketPushHandling::pushedQuantity(text), expected) << text;
}

TEST_F(SharedBasketPushTest, AProductPushSetsTheLineAndAMalformedOneIsIgnored) {
    showPanel();
    const Cart basket = sharedActive(1);
    auto data = push(1);
    data.product = CartProductPushObject{ids[0], "abc"};
    handling->handleCartProductChangedNotification(data);
    EXPECT_EQ(quantityOfFirst(basket), 1);  // not emptied
    EXPECT_FALSE(bannerShows());
    EXPECT_EQ(stripRefreshes, 0);

    data.product->quantity = "4";
    handling->handleCartProductChangedNotification(data);
    EXPECT_EQ(quantityOfFirst(basket), 4);
    EXPECT_TRUE(bannerShows());  // another member changed the active basket
    EXPECT_EQ(stripRefreshes, 1);

    ui::BannerPresenter::shared().hideAll(false);
    data.product->quantity = "0";
    handling->handleCartProductChangedNotification(data);
    EXPECT_EQ(quantityOfFirst(basket), 0);
}

TEST_F(SharedBasketPushTest, StatusBannersOnlyForTheActiveBasketAndKnownStatuses) {
    showPanel();
    sharedActive(1);
    cart(2, "shared", 2);
    auto other = push(2);
    handling->handleCartStatusChangedNotification(other);
    EXPECT_FALSE(bannerShows());
    auto unknown = push(1);
    unknown.cart->status = "paid";
    handling->handleCartStatusChangedNotification(unknown);
    EXPECT_FALSE(bannerShows());
    handling->handleCartStatusChangedNotification(push(1));
    ASSERT_TRUE(bannerShows());
    EXPECT_NE(dynamic_cast<BasketUserMessageNotification*>(ui::BannerPresenter::shared().current()), nullptr);
}

TEST_F(SharedBasketPushTest, AFailedMemberReloadKeepsTheBasketAndRetries) {
    showPanel();
    sharedActive(1);
    int calls = 0;
    server.on("GET", "/api/carts/1", [&](const test::RecordedRequest&) {
        // Two server errors, then the answer that the membership ended.
        ++calls;
        return test::Reply::json(R"({"error":{"code":1,"message":"no"}})", calls <= 2 ? 500 : 404);
    });
    handling->handleCartUserChangedNotification(push(1));
    // The retry comes on the clock, after the first failure was handled.
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return calls >= 2;
    }, 20));
    EXPECT_TRUE(CartsManager::current()->fetchCart(1));
    EXPECT_FALSE(bannerShows());
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return !CartsManager::current()->fetchCart(1);
    }, 30));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(bannerShows());
}

TEST_F(SharedBasketPushTest, NotificationActionsCallTheirCompletionOnce) {
    server.on("POST", "/api/carts/7/accept",
              [](const test::RecordedRequest&) { return test::Reply::json(R"({"error":{"code":1}})", 500); });
    server.on("DELETE", "/api/carts/8", [](const test::RecordedRequest&) { return test::Reply::json("{}", 500); });
    const auto payload = [](std::int64_t cartId) {
        return Json{{"cart", push(cartId).cart->toJson().dump()}};
    };
    int accepted = 0, declined = 0, other = 0;
    handling->didReceiveNotificationAction("allowInvite", payload(7), [&] { ++accepted; });
    handling->didReceiveNotificationAction("declineInvite", payload(8), [&] { ++declined; });
    handling->didReceiveNotificationAction("com.apple.default", payload(7), [&] { ++other; });
    EXPECT_EQ(other, 1);
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return accepted == 1 && declined == 1;
    }, 10));
    settle(1);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 1);
    // Without a basket in the push both end at once.
    handling->didReceiveNotificationAction("allowInvite", Json::object(), [&] { ++accepted; });
    EXPECT_EQ(accepted, 2);
}

TEST_F(SharedBasketPushTest, AMemberLeavingIsShownAndDropped) {
    showPanel();
    const Cart basket = sharedActive(1);
    localRealmWriterWithRealm([&](db::Database& database) {
        basket.usersInCart().append(UserInCart(database.create(
            "UserInCart", {{"userId", 31}, {"mobilePhone", "+972541112222"}, {"permissionId", "shared"}},
            db::UpdatePolicy::modified)));
    });
    handling->handleCartUserDeclineNotification(push(1, "+972540000000"));  // nobody of the basket
    EXPECT_FALSE(bannerShows());
    EXPECT_EQ(basket.usersInCart().count(), 1u);
    handling->handleCartUserDeclineNotification(push(1));
    EXPECT_TRUE(bannerShows());
    EXPECT_EQ(basket.usersInCart().count(), 0u);
}

}  // namespace
}  // namespace kartova
