#include "AnalyticsTestSupport.hpp"

#include "demobackend/EventsService.hpp"
#include "demobackend/TestBackend.hpp"
#include "kartova/analytics/AnalyticsHub.hpp"
#include "kartova/analytics/AnalyticsPersistency.hpp"
#include "kartova/analytics/EventsAPILayer.hpp"
#include "kartova/analytics/EventsServiceHeaders.hpp"
#include "kartova/common/ExtractedLogic.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using analyticstest::TestEvent;

// The events hub uploading to the demo backend's events service.
class EventsServiceEndToEnd : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        clock().setWallTime(1'700'000'000);
    }

    void startBackend(std::string key) {
        demo::BackendOptions options{.dataFolder = demo::projectFixturesFolder()};
        backend = std::make_unique<demo::DemoBackend>(options);
        backend->addService(demo::makeEventsService(
            {.path = "bm_get_events_tst", .key = std::move(key), .fixedTimeMillis = 1'699'999'994'500}, log));
        ASSERT_TRUE(backend->start());
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{
            .url = backend->apiURL(),
            .resourcesBaseURL = {},
            .eventsPath = "bm_get_events_tst",
            .eventsBaseURLString = backend->baseURL() + "/",
            .eventsHeaders = eventsServiceHeaders(),
        });
        store = std::make_shared<AnalyticsPersistency>(root() / "analytics.kdb");
        hub = AnalyticsHub::make(store, std::make_shared<EventsAPILayer>(), {2, 60});
        drain();
    }
    void TearDown() override {
        hub.reset();
        if (backend) backend->stop();
        AnalyticsTest::TearDown();
    }
    void report(const std::string& id, std::int64_t timestamp) {
        hub->sendEvent(TestEvent("open", Json{{"n", id}}, KovaEventInfo(id, std::to_string(timestamp))));
    }

    std::shared_ptr<demo::EventsLog> log = std::make_shared<demo::EventsLog>();
    std::unique_ptr<demo::DemoBackend> backend;
    std::shared_ptr<AnalyticsPersistency> store;
    std::shared_ptr<AnalyticsHub> hub;
};

TEST_F(EventsServiceEndToEnd, StoredEventsReachTheServiceAndLeaveTheStore) {
    startBackend(eventsServiceHeaders().at("sec_token"));
    report("A", 1700000000001);
    report("B", 1700000000002);
    ASSERT_TRUE(runUntil([&] { return log->events().size() == 2 && !hub->isBusy(); }, 10));
    EXPECT_TRUE(store->getStoredEvents().empty());
    const auto bulks = log->bulks();
    ASSERT_EQ(bulks.size(), 1u);
    // The device clock is 5.5 s ahead of the service's.
    EXPECT_DOUBLE_EQ(bulks.front()["time_offset_seconds"].get<double>(), 5.5);
    // Every request carried the events key.
    for (const auto& request : backend->requests()) EXPECT_FALSE(request.header("sec_token").empty());
}

TEST_F(EventsServiceEndToEnd, AWrongKeyKeepsTheEventsStored) {
    startBackend("another-key-0000");
    report("A", 1700000000001);
    report("B", 1700000000002);
    ASSERT_TRUE(runUntil([&] { return !backend->requests().empty() && !hub->isBusy(); }, 10));
    EXPECT_TRUE(log->bulks().empty());
    EXPECT_EQ(store->getStoredEvents().size(), 2u);
}

}  // namespace
}  // namespace kartova
