#include "services/AnalyticsProviderClient.hpp"

#include "foundation/SharedInstances.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova::services {
namespace {

TEST(AnalyticsProviderClientTest, RecordsCallsInOrderAndKeepsUserState) {
    AnalyticsProviderClient client;
    client.setUserId("U1");
    client.setUserProperty("yes", "is_anonymous");
    client.logEvent("open", Json{{"a", 1}});
    client.setUserProperty(std::nullopt, "is_anonymous");

    auto calls = client.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(std::get<AnalyticsProviderClient::UserIdSet>(calls[0]).id, "U1");
    EXPECT_EQ(std::get<AnalyticsProviderClient::LoggedEvent>(calls[2]).parameters, (Json{{"a", 1}}));
    EXPECT_FALSE(std::get<AnalyticsProviderClient::UserPropertySet>(calls[3]).value.has_value());
    EXPECT_EQ(client.userId(), "U1");
    EXPECT_FALSE(client.userProperty("is_anonymous"));
}

TEST(AnalyticsProviderClientTest, ResetForgetsUserIdAndProperties) {
    AnalyticsProviderClient client;
    client.setUserId("U1");
    client.setUserProperty("v", "k");
    client.resetAnalyticsData();
    EXPECT_FALSE(client.userId());
    EXPECT_FALSE(client.userProperty("k"));
    EXPECT_TRUE(std::holds_alternative<AnalyticsProviderClient::DataReset>(client.calls().back()));
}

TEST(AnalyticsProviderClientTest, SharedInstanceIsReplacedOnReset) {
    auto first = AnalyticsProviderClient::shared();
    first->setUserId("U1");
    EXPECT_EQ(AnalyticsProviderClient::shared(), first);
    foundation::resetSharedInstances();
    EXPECT_NE(AnalyticsProviderClient::shared(), first);
    EXPECT_TRUE(AnalyticsProviderClient::shared()->calls().empty());
}

}  // namespace
}  // namespace kartova::services
