#include "services/PushMessagingClient.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova::services {
namespace {

using PushMessagingClientTest = test::KartovaTest;

TEST_F(PushMessagingClientTest, SubscriptionsAnswerOnTheMainQueueWithTheScriptedErrors) {
    PushMessagingClient client;
    client.failNextSubscriptions(1, "offline");
    std::vector<std::optional<std::string>> answers;
    client.subscribe("catalog", [&](std::optional<std::string> error) { answers.push_back(error); });
    client.subscribe("catalog", [&](std::optional<std::string> error) { answers.push_back(error); });
    EXPECT_TRUE(answers.empty());  // never inside the call
    drain();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "offline");
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_EQ(client.subscribeRequests(), (std::vector<std::string>{"catalog", "catalog"}));
    EXPECT_EQ(client.subscribedTopics(), std::set<std::string>{"catalog"});

    client.unsubscribe("catalog", nullptr);
    EXPECT_TRUE(client.subscribedTopics().empty());
    client.setDeviceToken("token");
    EXPECT_EQ(client.deviceToken(), "token");
}

TEST_F(PushMessagingClientTest, SharedClientIsFreshAfterReset) {
    PushMessagingClient::shared()->subscribe("a", nullptr);
    EXPECT_EQ(PushMessagingClient::shared()->subscribeRequests().size(), 1u);
}

}  // namespace
}  // namespace kartova::services
