#include "kartova/api/tests/ApiTestSupport.hpp"

#include "kartova/api/ReportAPILayerProtocol.hpp"
#include "kartova/carts/ReportingUtility.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kartova {
namespace {

using test::Reply;
using Status = net::Reachability::Status;

constexpr const char* kPath = "/api/report/regular";

class ReportingUtilityTest : public apitest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Probes go to the loopback server only, and rarely; the tests force the status.
        manager = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 3600});
        manager->forceStatus(Status::notReachable);
        Reachability::useManager(manager);
        Reachability::isReachable();  // starts listening
        drain();
        server.on("POST", kPath, Reply::json(R"({"data": {}})"));
    }

    void go(Status status) {
        manager->forceStatus(status);
        drain();
    }

    template <class R>
    static std::vector<R> stored() {
        std::vector<R> out;
        for (const auto& record : Manager::getLocalDB(true)->objects<R>()) out.push_back(record);
        return out;
    }
    static std::size_t storedCount() { return stored<UserReport>().size() + stored<UserFeedback>().size(); }

    std::vector<Json> bodies() {
        std::vector<Json> out;
        for (const auto& request : server.requests())
            if (request.path == kPath) out.push_back(Json::parse(request.body));
        return out;
    }
    /// Lets stray requests and answers arrive before counting them.
    void settle() {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        drain();
    }

    std::shared_ptr<net::Reachability> manager;
};

TEST_F(ReportingUtilityTest, OfflineReportWaitsAndIsSentAndDeletedWhenOnline) {
    ReportingUtility::configure();
    drain();
    EXPECT_FALSE(ReportingUtility::isNetworkReachable());

    ReportingUtility::send(UserReport("The app froze", "ann@example.com"));
    const auto waiting = stored<UserReport>();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_FALSE(waiting.front().isSent());
    EXPECT_FALSE(waiting.front().id().empty());
    EXPECT_EQ(server.count(kPath), 0u);

    go(Status::reachable);
    ASSERT_TRUE(server.waitForCount(kPath, 1));
    EXPECT_EQ(bodies().front(), (Json{{"text", "The app froze"}, {"email", "ann@example.com"}, {"isSent", false}}));
    EXPECT_TRUE(runUntil([] { return storedCount() == 0; }));
}

TEST_F(ReportingUtilityTest, FailedPostWaitsForTheNextReturnOfTheNetwork) {
    server.on("POST", kPath, Reply::json(R"({"message": "busy"})", 500));
    ReportingUtility::configure();
    go(Status::reachable);

    ReportingUtility::send(UserFeedback("ann@example.com", 4));
    ASSERT_TRUE(server.waitForCount(kPath, 1));
    EXPECT_EQ(bodies().front(), (Json{{"email", "ann@example.com"}, {"rate", 4}, {"isSent", false}}));
    ASSERT_TRUE(runUntil([] { return stored<UserFeedback>().size() == 1; }));
    EXPECT_TRUE(runUntil([] { return !stored<UserFeedback>().front().isSent(); }));
    settle();
    EXPECT_EQ(server.count(kPath), 1u);  // no retry on its own

    server.on("POST", kPath, Reply::json(R"({"data": null})"));
    go(Status::notReachable);
    go(Status::reachable);
    ASSERT_TRUE(server.waitForCount(kPath, 2));
    EXPECT_TRUE(runUntil([] { return storedCount() == 0; }));
}

/// Records the order in which messages are handed to the report call (the order in which
/// concurrent requests reach a server is not theirs to keep).
class RecordingReportLayer : public ReportAPILayerProtocol {
public:
    rx::SignalProducer<rx::Unit, KovaError> sendReport(Json report) override {
        {
            std::lock_guard lock(mutex);
            sent.push_back(report);
        }
        return rx::SignalProducer<rx::Unit, KovaError>::value(rx::Unit{});
    }
    rx::SignalProducer<rx::Unit, KovaError> sendFeedback(Feedback) override {
        return rx::SignalProducer<rx::Unit, KovaError>::error(KovaError(std::nullopt, "not used", -1));
    }
    std::vector<Json> bodies() {
        std::lock_guard lock(mutex);
        return sent;
    }

private:
    std::mutex mutex;
    std::vector<Json> sent;
};

TEST_F(ReportingUtilityTest, EqualMessagesAreNeverMergedAndReportsGoFirst) {
    auto recorder = std::make_shared<RecordingReportLayer>();
    layer->apiCustomizationLayer()->setReportAPILayer(recorder);
    ReportingUtility::configure();
    ReportingUtility::send(UserFeedback("ann@example.com", 5));
    ReportingUtility::send(UserReport("Same words", "ann@example.com"));
    ReportingUtility::send(UserReport("Same words", "bob@example.com"));
    ReportingUtility::send(UserFeedback("ann@example.com", 5));
    EXPECT_EQ(stored<UserReport>().size(), 2u);
    EXPECT_EQ(stored<UserFeedback>().size(), 2u);
    EXPECT_TRUE(recorder->bodies().empty());

    go(Status::reachable);
    const auto sent = recorder->bodies();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Json{{"text", "Same words"}, {"email", "ann@example.com"}, {"isSent", false}}));
    EXPECT_EQ(sent[1], (Json{{"text", "Same words"}, {"email", "bob@example.com"}, {"isSent", false}}));
    EXPECT_EQ(sent[2], (Json{{"email", "ann@example.com"}, {"rate", 5}, {"isSent", false}}));
    EXPECT_EQ(sent[3], sent[2]);
    EXPECT_EQ(storedCount(), 0u);
}

TEST_F(ReportingUtilityTest, MessagesLeftInFlightByAnEarlierRunAreSentAgainOnlyOnce) {
    localRealmWriterWithRealm([](db::Database& database) {
        database.create(UserReport::schema().className(),
                        Json{{"id", "r-1"}, {"text", "Crash"}, {"email", "a@b.c"}, {"isSent", true}});
    });
    // The answer takes a while, so the message is in flight when configure() runs again.
    server.on("POST", kPath, [](const test::RecordedRequest&) {
        auto reply = Reply::json(R"({"data": {}})");
        reply.delay = 0.5;
        return reply;
    });
    go(Status::reachable);
    ReportingUtility::configure();
    ASSERT_TRUE(server.waitForCount(kPath, 1));
    ReportingUtility::configure();
    drain();
    go(Status::notReachable);
    go(Status::reachable);
    EXPECT_TRUE(runUntil([] { return storedCount() == 0; }));
    settle();
    EXPECT_EQ(server.count(kPath), 1u);
}

TEST_F(ReportingUtilityTest, ClearWhileInFlightWritesNothingBack) {
    server.on("POST", kPath, [](const test::RecordedRequest&) {
        auto reply = Reply::json(R"({"message": "no"})", 500);
        reply.delay = 0.3;
        return reply;
    });
    ReportingUtility::configure();
    ReportingUtility::send(UserReport("Later", "a@b.c"));
    go(Status::reachable);
    ASSERT_TRUE(server.waitForCount(kPath, 1));
    ReportingUtility::clear();
    EXPECT_EQ(storedCount(), 0u);
    settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(storedCount(), 0u);

    // Still observing: a return of the network finds nothing to send.
    go(Status::notReachable);
    go(Status::reachable);
    settle();
    EXPECT_EQ(server.count(kPath), 1u);
}

TEST_F(ReportingUtilityTest, BeforeConfigureMessagesAreSentAtOnce) {
    EXPECT_TRUE(ReportingUtility::isNetworkReachable());
    ReportingUtility::send(UserReport("Hello", "a@b.c"));
    ASSERT_TRUE(server.waitForCount(kPath, 1));
    settle();
    EXPECT_EQ(storedCount(), 0u);
}

}  // namespace
}  // namespace kartova
