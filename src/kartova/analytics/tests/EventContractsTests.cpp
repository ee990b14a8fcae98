#include "AnalyticsTestSupport.hpp"

#include "dispatch/Clock.hpp"
#include "foundation/Device.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using analyticstest::TestEvent;
using AnalyticsEvent::Screen;

struct ParametersCase {
    const char* label;
    std::optional<Json> params;
    std::optional<Screen> screen;
    Json expected;
};

class EventContractsTest : public analyticstest::AnalyticsTest {};

TEST_F(EventContractsTest, EventParametersAreParamsWithInformationOnTop) {
    const std::vector<ParametersCase> cases = {
        {"no params, no screen", std::nullopt, std::nullopt, {{"event_id", "ID"}, {"event_timestamp", "12345"}}},
        {"params kept",
         Json{{"product_id", "P1"}, {"quantity", 2}},
         std::nullopt,
         {{"product_id", "P1"}, {"quantity", 2}, {"event_id", "ID"}, {"event_timestamp", "12345"}}},
        {"screen text",
         std::nullopt,
         Screen::checkoutSummary,
         {{"event_id", "ID"}, {"event_timestamp", "12345"}, {"screen_class_name", "Checkout Summary Screen"}}},
        {"info replaces a parameter of the same name",
         Json{{"event_id", "OTHER"}, {"a", 1}},
         Screen::shelves,
         {{"a", 1}, {"event_id", "ID"}, {"event_timestamp", "12345"}, {"screen_class_name", "Shelves screen"}}},
        {"a stale screen in the params never survives an info without screen",
         Json{{"screen_class_name", "Login screen"}, {"event_timestamp", "1"}},
         std::nullopt,
         {{"event_id", "ID"}, {"event_timestamp", "12345"}}},
    };
    for (const auto& c : cases) {
        TestEvent event("open", c.params, KovaEventInfo("ID", "12345", c.screen));
        EXPECT_EQ(event.toParameters(), c.expected) << c.label;
    }
}

TEST_F(EventContractsTest, TimestampIsWholeMillisecondsOfTheMainClock) {
    EXPECT_EQ(KovaEventInfo::timestampText(12.3456), "12345");
    EXPECT_EQ(KovaEventInfo::timestampText(1700000000.9999), "1700000000999");
    clock().setWallTime(1234.5678);
    auto info = KovaEventInfo::make();
    EXPECT_EQ(info.timestamp(), "1234567");
    EXPECT_EQ(info.id().size(), 36u);
    EXPECT_EQ(info.id(), foundation::Device::canonicalUUID(info.id()));
    EXPECT_NE(KovaEventInfo::make().id(), info.id());
}

TEST_F(EventContractsTest, InfoRebuildsFromItsParameters) {
    struct Case {
        const char* label;
        Json parameters;
        bool built;
        std::optional<Screen> screen;
    };
    const std::vector<Case> cases = {
        {"screen matched exactly", {{"event_id", "A"}, {"event_timestamp", "1"}, {"screen_class_name", "Shelves screen"}}, true, Screen::shelves},
        {"lower-case text is no screen", {{"event_id", "A"}, {"event_timestamp", "1"}, {"screen_class_name", "shelves screen"}}, true, std::nullopt},
        {"no id", {{"event_timestamp", "1"}}, false, std::nullopt},
        {"numeric time stamp", {{"event_id", "A"}, {"event_timestamp", 1}}, false, std::nullopt},
        {"not an object", Json::array(), false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto info = KovaEventInfo::fromParameters(c.parameters);
        ASSERT_EQ(info.has_value(), c.built) << c.label;
        if (info) {
            EXPECT_EQ(info->screen(), c.screen) << c.label;
            EXPECT_EQ(info->id(), "A");
        }
    }
}

TEST_F(EventContractsTest, EveryScreenTextRoundTrips) {
    for (int i = 0; i <= static_cast<int>(Screen::registrationComplete); ++i) {
        auto screen = static_cast<Screen>(i);
        auto text = AnalyticsEvent::toString(screen);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(AnalyticsEvent::screenFromString(text), screen) << text;
    }
    EXPECT_EQ(AnalyticsEvent::toString(Screen::smsAuth), "Sms authentication screen");
    EXPECT_FALSE(AnalyticsEvent::screenFromString("Checkout summary screen"));
}

}  // namespace
}  // namespace kartova
