#include "AnalyticsTestSupport.hpp"

#include "kartova/analytics/AnalyticsHub.hpp"
#include "kartova/analytics/AnalyticsPersistency.hpp"
#include "kartova/analytics/EventsAPILayer.hpp"
#include "kartova/analytics/EventsBulk.hpp"
#include "foundation/Log.hpp"
#include "kartova/analytics/EventsServiceHeaders.hpp"
#include "kartova/common/EventsAccessToken.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace kartova {
namespace {

using analyticstest::TestEvent;
using test::Reply;

constexpr const char* kEventsPath = "/bm_get_events_tst";
constexpr double kTimeout = 60;

/// A store whose first deletes fail, as when the disk is full.
class FailingDeleteStore : public AnalyticsPersistency {
public:
    using AnalyticsPersistency::AnalyticsPersistency;
    std::atomic<int> failuresLeft{0};
    std::optional<KovaError> deleteEventsBulk(const EventsBulk& bulk) override {
        if (failuresLeft > 0) {
            --failuresLeft;
            return KovaError(std::nullopt, "disk full", 13);
        }
        return AnalyticsPersistency::deleteEventsBulk(bulk);
    }
};

/// A loopback events service: "{}" asks for the time, anything else is a bulk.
class AnalyticsHubTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        store = std::make_shared<FailingDeleteStore>(root() / "analytics.kdb");
        clock().setWallTime(1'700'000'000);
        server.on("POST", kEventsPath, [this](const test::RecordedRequest& request) {
            const Json body = Json::parse(request.body, nullptr, false);
            if (body == Json::object()) return timeReply;
            std::lock_guard lock(mutex);
            bulks.push_back(body);
            Reply reply = bulkReplies.empty() ? Reply::json(R"({"data": {}})") : bulkReplies.front();
            if (!bulkReplies.empty()) bulkReplies.erase(bulkReplies.begin());
            return reply;
        });
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{
            .url = server.url("/api/"),
            .resourcesBaseURL = {},
            .eventsPath = "bm_get_events_tst",
            .eventsBaseURLString = server.url("/"),
            .eventsHeaders = eventsServiceHeaders(),
        });
    }
    void TearDown() override {
        hub.reset();
        AnalyticsTest::TearDown();
    }

    void startHub(std::int64_t threshold) {
        hub = AnalyticsHub::make(store, std::make_shared<EventsAPILayer>(), {threshold, kTimeout});
        drain();  // schedules the first tick
    }
    void report(const std::string& id, std::int64_t timestamp) {
        hub->sendEvent(TestEvent("open", Json{{"n", id}}, KovaEventInfo(id, std::to_string(timestamp))));
    }
    std::size_t stored() { return store->getStoredEvents().size(); }
    std::vector<Json> postedBulks() {
        std::lock_guard lock(mutex);
        return bulks;
    }
    bool waitIdle() {
        return runUntil([&] { return !hub->isBusy(); });
    }

    test::LoopbackServer server;
    Reply timeReply = Reply::json(R"({"data": {"time": 1699999994500}})");
    std::mutex mutex;
    std::vector<Reply> bulkReplies;
    std::vector<Json> bulks;
    std::shared_ptr<FailingDeleteStore> store;
    std::shared_ptr<AnalyticsHub> hub;
};

TEST_F(AnalyticsHubTest, ReachingTheThresholdUploadsEveryStoredEventInBulks) {
    auto lines = std::make_shared<std::vector<std::string>>();
    auto linesMutex = std::make_shared<std::mutex>();
    auto keep = [lines, linesMutex](std::string_view line) {
        std::lock_guard lock(*linesMutex);
        lines->emplace_back(line);
    };
    const auto previousPrint = Utilities::setPrintSink(keep);
    const auto previousLog = foundation::setLogSink([keep](foundation::LogLevel, std::string_view line) { keep(line); });
    startHub(3);
    report("A", 1700000000001);
    report("B", 1700000000002);
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(server.count(kEventsPath), 0u) << "below the threshold nothing is sent";
    report("C", 1700000000003);

    ASSERT_TRUE(runUntil([&] { return postedBulks().size() == 1 && stored() == 0 && !hub->isBusy(); }));
    const auto body = postedBulks()[0];
    ASSERT_EQ(body["events"].size(), 3u);
    EXPECT_EQ(body["events"][0]["event_id"], "A");
    EXPECT_EQ(body["events"][2]["event_params"], (Json{{"n", "C"}}));
    EXPECT_DOUBLE_EQ(body["time_offset_seconds"].get<double>(), 5.5) << "server clock 5.5 s behind";
    for (const auto& request : server.requests()) EXPECT_EQ(request.header("sec_token"), KARTOVA_EVENTS_TOKEN);
    Utilities::setPrintSink(previousPrint);
    foundation::setLogSink(previousLog);
    std::lock_guard lock(*linesMutex);
    EXPECT_FALSE(lines->empty());
    for (const auto& line : *lines) EXPECT_EQ(line.find(KARTOVA_EVENTS_TOKEN), std::string::npos) << line;
}

TEST_F(AnalyticsHubTest, TickUploadsFewerEventsThanTheThreshold) {
    startHub(100);
    report("A", 1700000000001);
    EXPECT_EQ(stored(), 1u);
    advance(kTimeout - 1);
    EXPECT_EQ(server.count(kEventsPath), 0u);
    advance(1);
    ASSERT_TRUE(runUntil([&] { return stored() == 0 && !hub->isBusy(); }));
    EXPECT_EQ(postedBulks().size(), 1u);
}

TEST_F(AnalyticsHubTest, EmptyStoreAsksForTheTimeButPostsNothing) {
    startHub(100);
    advance(kTimeout);
    ASSERT_TRUE(server.waitForCount(kEventsPath, 1));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(postedBulks().empty());
    EXPECT_TRUE(BulkFactory::bulkProperties());
}

TEST_F(AnalyticsHubTest, FailedTimeRequestMeansOffsetZeroForTheProcess) {
    timeReply = Reply::json(R"({"message": "no", "code": 3})", 500);
    startHub(1);
    report("A", 1700000000001);
    ASSERT_TRUE(runUntil([&] { return postedBulks().size() == 1 && !hub->isBusy(); }));
    EXPECT_EQ(postedBulks()[0]["time_offset_seconds"], 0.0);
    EXPECT_EQ(BulkFactory::bulkProperties()->timeOffset, 0.0);
}

TEST_F(AnalyticsHubTest, FailedBulkStaysStoredAndTheTimerRetriesAfterABackOff) {
    bulkReplies = {Reply::json(R"({"message": "down", "code": 7})", 503)};
    startHub(100);
    report("A", 1700000000001);
    advance(kTimeout);
    ASSERT_TRUE(runUntil([&] { return postedBulks().size() == 1 && hub->consecutiveFailures() == 1 && !hub->isBusy(); }));
    drain();  // the retry timer is set on the main queue
    EXPECT_EQ(stored(), 1u);

    advance(kTimeout);
    EXPECT_EQ(postedBulks().size(), 1u) << "the pause after a failure is longer than the timeout";
    advance(kTimeout);
    ASSERT_TRUE(runUntil([&] { return stored() == 0 && !hub->isBusy(); }));
    const auto posted = postedBulks();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1]["events"][0]["event_id"], "A");
    EXPECT_EQ(hub->consecutiveFailures(), 0);
}

TEST_F(AnalyticsHubTest, FailureInTheMiddleKeepsTheFailedAndLaterBulks) {
    Manager::defaultsSave(2, "analytics_ios.max_bulk_size", DataStorageIdentificators::platform);
    bulkReplies = {Reply::json(R"({"data": {}})"), Reply::json(R"({"message": "down"})", 500)};
    startHub(5);
    for (int i = 0; i < 5; ++i) report("E" + std::to_string(i), 1700000000001 + i);
    ASSERT_TRUE(runUntil([&] { return postedBulks().size() == 2 && !hub->isBusy(); }));
    auto left = store->getStoredEvents();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].eventInfo().id(), "E2");
}

TEST_F(AnalyticsHubTest, UnansweredBulkStaysStoredAndTheHubGoesOn) {
    startHub(100);
    report("A", 1700000000001);
    BulkFactory::setBulkProperties(BulkProperties(0));
    server.stop();
    advance(kTimeout);
    ASSERT_TRUE(runUntil([&] { return !hub->isBusy(); }));
    drain();
    EXPECT_EQ(stored(), 1u);
    EXPECT_EQ(hub->consecutiveFailures(), 0);
}

/// The events service, or (while `silent`) none that answers, as for a phone offline: every
/// exchange then ends unanswered.
class SilenceableEventsService : public EventsAPILayerProtocol {
public:
    std::atomic<bool> silent{true};
    std::atomic<int> unansweredTimeRequests{0};
    void sendBulk(const EventsBulk& bulk, std::function<void(EventsOutcome<Accepted>)> completion) override {
        if (silent) {
            completion({EventsOutcome<Accepted>::Unanswered{}});
        } else {
            service_.sendBulk(bulk, std::move(completion));
        }
    }
    void getServerTime(std::function<void(EventsOutcome<double>)> completion) override {
        if (silent) {
            ++unansweredTimeRequests;
            completion({EventsOutcome<double>::Unanswered{}});
        } else {
            service_.getServerTime(std::move(completion));
        }
    }

private:
    EventsAPILayer service_;
};

TEST_F(AnalyticsHubTest, AfterAnUnansweredCycleNewEventsWaitForTheTimer) {
    const auto service = std::make_shared<SilenceableEventsService>();
    hub = AnalyticsHub::make(store, service, {1, kTimeout});
    drain();
    report("A", 1700000000001);
    ASSERT_TRUE(runUntil([&] { return service->unansweredTimeRequests == 1 && !hub->isBusy(); }));
    // Each of these counts is over the threshold, but none starts a cycle that would read the
    // whole store again only to meet the same silence.
    report("B", 1700000000002);
    report("C", 1700000000003);
    EXPECT_EQ(stored(), 3u);
    drain();
    EXPECT_EQ(service->unansweredTimeRequests, 1);
    advance(kTimeout);
    ASSERT_TRUE(runUntil([&] { return service->unansweredTimeRequests == 2 && !hub->isBusy(); }));
    drain();  // the next tick is set on the main queue
    EXPECT_EQ(stored(), 3u);
    EXPECT_EQ(hub->consecutiveFailures(), 0);

    // The service answers again: the next tick uploads all three, and from then on the count
    // starts cycles again.
    service->silent = false;
    advance(kTimeout);
    ASSERT_TRUE(runUntil([&] { return postedBulks().size() == 1 && stored() == 0 && !hub->isBusy(); }));
    EXPECT_EQ(postedBulks()[0]["events"].size(), 3u);
    report("D", 1700000000004);
    ASSERT_TRUE(runUntil([&] { return postedBulks().size() == 2 && stored() == 0 && !hub->isBusy(); }));
    EXPECT_EQ(postedBulks()[1]["events"][0]["event_id"], "D");
    EXPECT_EQ(service->unansweredTimeRequests, 2);
}

TEST_F(AnalyticsHubTest, AcceptedBulkWhoseDeleteFailedIsNotPostedAgain) {
    store->failuresLeft = 1;
    startHub(100);
    report("A", 1700000000001);
    advance(kTimeout);
    ASSERT_TRUE(runUntil([&] { return hub->consecutiveFailures() == 1 && !hub->isBusy(); }));
    drain();
    EXPECT_EQ(stored(), 1u);

    report("B", 1700000000002);
    advance(2 * kTimeout);
    ASSERT_TRUE(runUntil([&] { return stored() == 0 && !hub->isBusy(); }));
    const auto posted = postedBulks();
    ASSERT_EQ(posted.size(), 2u) << "A is only deleted, B is posted";
    ASSERT_EQ(posted[1]["events"].size(), 1u);
    EXPECT_EQ(posted[1]["events"][0]["event_id"], "B");
}

TEST_F(AnalyticsHubTest, RawEventsAreStoredWithANewInformationRecord) {
    startHub(100);
    hub->sendEvent("catmenu_open", Json{{"category", "7"}});
    auto events = store->getStoredEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name(), "catmenu_open");
    EXPECT_EQ(events[0].params()->toParameters(), (Json{{"category", "7"}}));
    EXPECT_EQ(events[0].eventInfo().timestamp(), "1700000000000");
    EXPECT_EQ(events[0].eventInfo().id().size(), 36u);
    EXPECT_FALSE(events[0].eventInfo().screen());
    EXPECT_TRUE(events[0].properties().general().contains("session_kv_id"));
}

}  // namespace
}  // namespace kartova
