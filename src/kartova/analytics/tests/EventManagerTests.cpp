#include "AnalyticsTestSupport.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "kartova/analytics/BasicEventManager.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kartova {
namespace {

using analyticstest::RecordingDelegate;
using analyticstest::TestEvent;

class HubCountingManager : public KovaEventManager {
public:
    int hubsMade = 0;

protected:
    std::shared_ptr<EventManagerDelegate> createAnalyticsHub() override {
        ++hubsMade;
        return std::make_shared<RecordingDelegate>();
    }
};

class EventManagerTest : public analyticstest::AnalyticsTest {
protected:
    std::shared_ptr<RecordingDelegate> addReceiver(KovaEventManager& manager) {
        auto receiver = std::make_shared<RecordingDelegate>();
        manager.setDelegate(receiver);
        return receiver;
    }
    static void setHubEnabled(bool enabled) {
        Manager::defaultsSave(enabled, "analytics_ios.is_hub_enable", DataStorageIdentificators::platform);
    }
};

TEST_F(EventManagerTest, EveryReceiverGetsEveryCallInRegistrationOrder) {
    KovaEventManager manager;
    std::vector<std::string> order;
    auto first = addReceiver(manager);
    auto second = addReceiver(manager);

    manager.reportEvent(TestEvent("open", Json{{"a", 1}}, KovaEventInfo("ID", "5")));
    manager.sendRawEvent("raw", Json{{"b", "x"}});
    manager.sendUserProperties("34", "user_age");
    manager.sendUserProperties(std::nullopt, "nickname");
    manager.resetAnalyticsData();

    const std::vector<std::string> expected = {R"(typed open {"a":1,"event_id":"ID","event_timestamp":"5"})",
                                               R"(named raw {"b":"x"})", "property user_age=34",
                                               "property nickname=<none>", "reset"};
    EXPECT_EQ(first->calls(), expected);
    EXPECT_EQ(second->calls(), expected);
}

// A retailer manager that reports two hooks as raw events under its own names.
class HookReportingManager : public KovaEventManager {
public:
    void checkoutEnter() override { sendRawEvent("checkout_enter", Json::object()); }
    void bannerClick(const Json& data) override { sendRawEvent("banner_click", data); }
};

TEST_F(EventManagerTest, HooksByNameReachOverridesAndTheRestDoNothing) {
    HookReportingManager manager;
    auto receiver = addReceiver(manager);

    EXPECT_TRUE(manager.performHook("checkoutEnter"));
    const Json data{{"banner_id", "b1"}};
    EXPECT_TRUE(manager.performHook("bannerClick", &data));
    EXPECT_TRUE(manager.performHook("bannerClick"));      // no data: an empty dictionary
    EXPECT_TRUE(manager.performHook("attachCardSucceed", &data));  // not overridden
    EXPECT_TRUE(manager.performHook("interludeShown"));
    EXPECT_FALSE(manager.performHook("checkoutenter"));
    EXPECT_FALSE(manager.performHook("sendRawEvent"));

    const std::vector<std::string> expected = {R"(named checkout_enter {})", R"(named banner_click {"banner_id":"b1"})",
                                               R"(named banner_click {})"};
    EXPECT_EQ(receiver->calls(), expected);
    EXPECT_TRUE(KovaEventManager::isHook("catmenuOpen"));
    EXPECT_TRUE(KovaEventManager::isHook("renameCart"));
    EXPECT_FALSE(KovaEventManager::isHook(""));
}

TEST_F(EventManagerTest, WithoutReceiversReportingDoesNothing) {
    KovaEventManager manager;
    manager.reportEvent(TestEvent("open", std::nullopt, KovaEventInfo("ID", "5")));
    EXPECT_TRUE(manager.delegates().empty());
}

TEST_F(EventManagerTest, OngoingEventDurationRunsFromTheLatestStartOfItsKey) {
    KovaEventManager manager;
    auto receiver = addReceiver(manager);
    TestEvent preloaderStart("loader", std::nullopt, KovaEventInfo("S", "1"), "preLoader");
    manager.reportOngoingEventStarted(preloaderStart);
    clock().advance(2);
    manager.reportOngoingEventStarted(preloaderStart);
    clock().advance(1.5);

    TestEvent progressFinish("loader", std::nullopt, KovaEventInfo("P", "1"), "progressBar");
    manager.reportOngoingEventFinished(progressFinish);
    EXPECT_FALSE(progressFinish.duration) << "no start under that key";

    TestEvent finish("loader", std::nullopt, KovaEventInfo("F", "1"), "preLoader");
    manager.reportOngoingEventFinished(finish);
    ASSERT_TRUE(finish.duration);
    EXPECT_DOUBLE_EQ(*finish.duration, 1.5);

    TestEvent again("loader", std::nullopt, KovaEventInfo("G", "1"), "preLoader");
    manager.reportOngoingEventFinished(again);
    EXPECT_FALSE(again.duration);
    EXPECT_EQ(receiver->calls().size(), 3u) << "finishes are delivered with or without a duration";
}

TEST_F(EventManagerTest, HubIsRegisteredOnceWhenTheConfigurationSwitchesItOn) {
    HubCountingManager manager;
    setHubEnabled(false);
    manager.didUpdatePlatformConfig();
    EXPECT_TRUE(manager.delegates().empty());

    setHubEnabled(true);
    manager.didUpdatePlatformConfig();
    manager.didUpdatePlatformConfig();
    EXPECT_EQ(manager.delegates().size(), 1u);

    setHubEnabled(false);
    manager.didUpdatePlatformConfig();
    EXPECT_EQ(manager.delegates().size(), 1u) << "a registered hub stays";
    EXPECT_EQ(manager.hubsMade, 1);
}

TEST_F(EventManagerTest, UserIdGoesAsUserIdAndOtherKeysAsPropertiesInPlainText) {
    KovaEventManager manager;
    auto receiver = addReceiver(manager);
    manager.deliverUserProperties(Json{{"user_id", 42}, {"is_anonymous", false}, {"udid", "AB12"}});
    EXPECT_EQ(receiver->calls(),
              (std::vector<std::string>{"property is_anonymous=false", "property udid=AB12", "user_id 42"}));
}

TEST_F(EventManagerTest, ReceiverAddedWhileOthersReportIsSafe) {
    KovaEventManager manager;
    auto first = addReceiver(manager);
    std::atomic<bool> stop{false};
    std::thread reporter([&] {
        while (!stop) manager.sendRawEvent("tick", Json::object());
    });
    for (int i = 0; i < 200; ++i) manager.setDelegate(std::make_shared<RecordingDelegate>());
    stop = true;
    reporter.join();
    EXPECT_EQ(manager.delegates().size(), 201u);
    EXPECT_EQ(manager.delegates().front(), first);
}

TEST_F(EventManagerTest, CurrentIsTheDefaultSlotsBasicManagerMadeOnce) {
    auto current = KovaEventManager::current();
    EXPECT_NE(std::dynamic_pointer_cast<BasicEventManager>(current), nullptr);
    EXPECT_EQ(KovaEventManager::current(), current);
}

class StayTimeTest : public EventManagerTest {
protected:
    static AnalyticEvent stay(std::int64_t milliseconds, std::optional<AnalyticEvent::ContextType> context =
                                                             AnalyticEvent::ContextType{}) {
        return AnalyticEvent(10042, context, "", "", AnalyticEvent::ActionType{}, "P7", milliseconds, false);
    }
    std::shared_ptr<BasicEventManager> manager = std::make_shared<BasicEventManager>();
};

TEST_F(StayTimeTest, FirstStayPrimesAndOnlyStaysOfASecondOrMoreAreSent) {
    auto receiver = addReceiver(*manager);
    KovaEventManager& asCurrent = *manager;  // the shelf reaches it through current()
    for (std::int64_t ms : {5000, 400, 1500, 999}) asCurrent.prepareToSend(stay(ms));
    ASSERT_TRUE(runUntil([&] { return !receiver->calls().empty(); }));
    const auto applicationId = std::to_string(PlatformApplicationId());
    EXPECT_EQ(receiver->calls(), (std::vector<std::string>{
                                     "named  {\"action_type\":\"\",\"app_id\":\"" + applicationId +
                                     "\",\"context_id\":\"\",\"context_name\":\"\",\"context_type\":\"\","
                                     "\"product_id\":\"P7\",\"stay_time\":\"1500\"}"}));
}

TEST_F(StayTimeTest, EventWithoutContextTypeIsNamedErrorName) {
    auto event = stay(1200, std::nullopt);
    EXPECT_EQ(event.getEventName(), "error_name");
    EXPECT_FALSE(event.prepareData().contains("context_type"));
    EXPECT_EQ(stay(1200).getEventName(), "");
}

}  // namespace
}  // namespace kartova
