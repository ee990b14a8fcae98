#include "AnalyticsTestSupport.hpp"

#include "foundation/UserDefaults.hpp"
#include "kartova/analytics/AnalyticsProviderEvents.hpp"
#include "kartova/analytics/AnalyticsRouting.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "services/AnalyticsProviderClient.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

using analyticstest::TestEvent;
using services::AnalyticsProviderClient;

class ProviderBridgeTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        client = AnalyticsProviderClient::shared();
        bridge = AnalyticsProviderEvents::setManager();
    }
    std::vector<std::string> loggedNames() const {
        std::vector<std::string> names;
        for (const auto& event : client->loggedEvents()) names.push_back(event.name);
        return names;
    }
    std::size_t userPropertyCalls() const {
        std::size_t count = 0;
        for (const auto& call : client->calls())
            count += std::holds_alternative<AnalyticsProviderClient::UserPropertySet>(call) ? 1 : 0;
        return count;
    }

    std::shared_ptr<AnalyticsProviderClient> client;
    std::shared_ptr<AnalyticsProviderEvents> bridge;
};

TEST_F(ProviderBridgeTest, RoutingListDecidesWhichNamedEventsReachTheProvider) {
    AnalyticsRouting::setAnalyticsData({{"add_to_cart", false, true}, {"add_to_cart", true, false}, {"open", true, false}});
    bridge->sendEvent("add_to_cart", Json{{"a", 1}});
    bridge->sendEvent("open", Json{{"b", 2}});
    EXPECT_EQ(userPropertyCalls(), 0u) << "known names skip the user-property delivery";
    bridge->sendEvent("add_to_cart_extra", Json::object());
    EXPECT_EQ(loggedNames(), (std::vector<std::string>{"open", "add_to_cart_extra"}));
    EXPECT_GT(userPropertyCalls(), 0u) << "an unknown name is preceded by the user properties";
    EXPECT_EQ(client->loggedEvents().front().parameters, (Json{{"b", 2}}));
}

TEST_F(ProviderBridgeTest, TypedEventIsLoggedWithItsInformation) {
    bridge->sendEvent(TestEvent("splash_error", Json{{"code", 7}},
                                KovaEventInfo("ID", "99", AnalyticsEvent::Screen::splash)));
    ASSERT_EQ(client->loggedEvents().size(), 1u);
    EXPECT_EQ(client->loggedEvents()[0].parameters,
              (Json{{"code", 7}, {"event_id", "ID"}, {"event_timestamp", "99"}, {"screen_class_name", "Splash screen"}}));
}

TEST_F(ProviderBridgeTest, UserIdIgnoresBlanksAndRepeats) {
    const auto vendorId = Utilities::getDeviceID();
    for (const char* id : {"A1", "A1", "   ", "\n", "", "B2", "A1"}) bridge->sendUserIDToProvider(id);
    std::vector<std::string> ids;
    for (const auto& call : client->calls())
        if (const auto* set = std::get_if<AnalyticsProviderClient::UserIdSet>(&call)) ids.push_back(set->id);
    std::vector<std::string> expected = {"A1", "B2", "A1"};
    if (!vendorId.empty()) expected.insert(expected.begin(), vendorId);
    EXPECT_EQ(ids, expected);
}

TEST_F(ProviderBridgeTest, StoredUserIdReplacesTheVendorIdAtTheProvider) {
    Manager::defaultsSave(42, "KartovaUserId", DataStorageIdentificators::data);
    KovaEventManager::setUserProperties();
    EXPECT_EQ(client->userId(), "42");
    EXPECT_EQ(client->userProperty("is_anonymous"), "true");
}

TEST_F(ProviderBridgeTest, ResetClearsTheProviderButNotTheLastId) {
    bridge->sendUserIDToProvider("A1");
    bridge->resetAnalyticsData();
    EXPECT_FALSE(client->userId());
    bridge->sendUserIDToProvider("A1");
    EXPECT_FALSE(client->userId()) << "a repeat of the last id is not sent again";
    auto udid = Utilities::getDeviceID();
    udid.erase(std::remove(udid.begin(), udid.end(), '-'), udid.end());
    EXPECT_EQ(bridge->udidUserProperty(), udid);
}

class RoutingTest : public analyticstest::AnalyticsTest {};

TEST_F(RoutingTest, TextIsParsedArchivedAndReplacedWhenChanged) {
    const std::string text =
        R"([{"event_name": "open", "to_provider": true}, {"event_name": "buy", "to_legacy_provider": true}, {"x": 1}])";
    AnalyticsRouting::handleAnalyticConfigData(text);
    const AnalyticConfigList expected = {{"open", true, false}, {"buy", false, true}};
    EXPECT_EQ(*AnalyticsRouting::analyticsData(), expected);
    EXPECT_EQ(AnalyticsRouting::unarchiveAndDecodeAnalyticData(), expected);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("analyticString"), text);

    AnalyticsRouting::handleAnalyticConfigData(R"([{"event_name": "close", "to_provider": true}])");
    const AnalyticConfigList changed = {{"close", true, false}};
    EXPECT_EQ(*AnalyticsRouting::analyticsData(), changed);
    EXPECT_EQ(AnalyticsRouting::unarchiveAndDecodeAnalyticData(), changed);
}

TEST_F(RoutingTest, UnchangedTextRestoresTheArchivedListInANewProcess) {
    const std::string text = R"([{"event_name": "open", "to_provider": true}])";
    AnalyticsRouting::handleAnalyticConfigData(text);
    AnalyticsRouting::setAnalyticsData({});  // as at the start of the next process
    foundation::UserDefaults::standard().setData("analyticConfig", {});
    AnalyticsRouting::handleAnalyticConfigData(text);
    EXPECT_EQ(*AnalyticsRouting::analyticsData(), (AnalyticConfigList{{"open", true, false}}))
        << "an unreadable archive sends the text down the re-parse branch";
}

TEST_F(RoutingTest, InvalidTextGivesAnEmptyList) {
    for (const char* text : {"", "not json", "{}", R"([{"event_name": 5}])"}) {
        AnalyticsRouting::handleAnalyticConfigData(text);
        EXPECT_TRUE(AnalyticsRouting::analyticsData()->empty()) << text;
    }
}

}  // namespace
}  // namespace kartova
