// Basket push topics follow which baskets are shared.
#include "kartova/carts/tests/CartsManagerTest.hpp"

#include "kartova/carts/TopicManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "services/PushMessagingClient.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

class BasketTopicsTest : public test::CartsManagerTest {
protected:
    void SetUp() override {
        test::CartsManagerTest::SetUp();
        makeManager();
        Manager::defaultsSave(Json(me.at("mobilePhone")), "PhoneNumberWithCodeAndWithoutFormat",
                              DataStorageIdentificators::staticData);
        client = services::PushMessagingClient::shared();
    }

    const Json me = {{"userId", 7}, {"mobilePhone", "+972501234567"}};
    const Json other = {{"userId", 8}, {"mobilePhone", "+972509999999"}};
    std::shared_ptr<services::PushMessagingClient> client;
};

TEST_F(BasketTopicsTest, SharedBasketsAreJoinedTheOthersLeftAndNewOnesFollow) {
    using Kind = services::PushMessagingClient::Call::Kind;
    storeCart({{"topic", "shared-1"}, {"usersInCart", {me, other}}});
    storeCart({{"usersInCart", {me, other}}});  // no topic: skipped
    storeCart({{"topic", "solo-1"}, {"usersInCart", {me}}});
    // Joined in an earlier run, when the basket was still shared.
    Manager::defaultsSave(Json(true), "Topics.solo-1", DataStorageIdentificators::data);
    client->failNextSubscriptions(2, "offline");  // the first two requests fail and are repeated

    TopicManager::main();  // follows the baskets from its first use on
    drain();
    EXPECT_TRUE(TopicManager::isSubscribed("shared-1"));
    EXPECT_FALSE(TopicManager::isSubscribed("solo-1"));
    EXPECT_EQ(client->subscribedTopics(), (std::set<std::string>{"shared-1"}));

    // A basket shared later is joined once; a new single-member one was never joined, so
    // nothing is asked for it.
    storeCart({{"topic", "shared-2"}, {"usersInCart", {other, me}}});
    storeCart({{"topic", "solo-2"}, {"usersInCart", {me}}});
    drain();
    EXPECT_TRUE(TopicManager::isSubscribed("shared-2"));
    EXPECT_EQ(client->subscribedTopics(), (std::set<std::string>{"shared-1", "shared-2"}));
    const auto requests = client->subscribeRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "shared-2"), 1);
    for (const auto& call : client->calls()) EXPECT_NE(call.topic, "solo-2");
    const auto calls = client->calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
        return call.kind == Kind::unsubscribe && call.topic == "solo-1";
    }));
}

}  // namespace
}  // namespace kartova
