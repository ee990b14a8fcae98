#include "net/Reachability.hpp"

#include "NetTestFixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::net {
namespace {

using ::testing::ElementsAre;
using Status = Reachability::Status;

class ReachabilityTest : public testing::NetTest {
protected:
    std::shared_ptr<Reachability> monitor(int port) {
        auto made = Reachability::create("127.0.0.1", {.port = port,
                                                       .probeInterval = 30,
                                                       .probeTimeout = 1,
                                                       .session = session.get()});
        made->setListener([this](Status status) { heard.push_back(status); });
        return made;
    }

    std::vector<Status> heard;
};

TEST_F(ReachabilityTest, ProbesOnStartAndOnEveryInterval) {
    auto reachability = monitor(server.port());
    EXPECT_EQ(reachability->status(), Status::unknown);
    EXPECT_FALSE(reachability->isReachable());

    reachability->startListening();
    ASSERT_TRUE(pumpUntil([&] { return reachability->isReachable(); }));

    server.stop();
    dispatch::DispatchQueue::main().advance(29);  // a probe would start inside advance()
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(reachability->status(), Status::reachable) << "no probe before the interval";
    dispatch::DispatchQueue::main().advance(1);
    ASSERT_TRUE(pumpUntil([&] { return reachability->status() == Status::notReachable; }));
    EXPECT_THAT(heard, ElementsAre(Status::reachable, Status::notReachable));
}

TEST_F(ReachabilityTest, RequestOutcomesUpdateTheStatusBetweenProbes) {
    auto reachability = monitor(server.port());
    reachability->startListening();
    ASSERT_TRUE(pumpUntil([&] { return reachability->isReachable(); }));

    const std::string url = server.url("/");
    server.stop();
    fetch(Request(HttpMethod::get, url));
    ASSERT_TRUE(pumpUntil([&] { return reachability->status() == Status::notReachable; }));

    test::LoopbackServer revived;
    revived.on("GET", "/", Reply::text("", 500));
    fetch(Request(HttpMethod::get, revived.url("/")));  // any HTTP answer means reachable
    ASSERT_TRUE(pumpUntil([&] { return reachability->isReachable(); }));
    EXPECT_THAT(heard, ElementsAre(Status::reachable, Status::notReachable, Status::reachable));
}

TEST_F(ReachabilityTest, StoppedMonitorsKeepTheirLastStatus) {
    auto reachability = monitor(server.port());
    reachability->startListening();
    ASSERT_TRUE(pumpUntil([&] { return reachability->isReachable(); }));
    reachability->stopListening();
    EXPECT_FALSE(reachability->isListening());

    const std::string url = server.url("/");
    server.stop();
    fetch(Request(HttpMethod::get, url));  // its outcome is posted before its completion
    dispatch::DispatchQueue::main().advance(120);
    EXPECT_EQ(reachability->status(), Status::reachable);
    EXPECT_THAT(heard, ElementsAre(Status::reachable));

    reachability->startListening();  // probes again at once
    ASSERT_TRUE(pumpUntil([&] { return reachability->status() == Status::notReachable; }));
}

TEST_F(ReachabilityTest, ForcedStatusHoldsUntilReleased) {
    auto reachability = monitor(server.port());
    reachability->forceStatus(Status::notReachable);
    EXPECT_THAT(heard, ElementsAre(Status::notReachable));

    reachability->startListening();  // the probe succeeds but is ignored
    fetch(Request(HttpMethod::get, server.url("/")));
    dispatch::DispatchQueue::main().runUntil([] { return false; }, 0.2);  // room for the probe's answer
    EXPECT_EQ(reachability->status(), Status::notReachable);

    reachability->forceStatus(std::nullopt);
    dispatch::DispatchQueue::main().advance(30);
    ASSERT_TRUE(pumpUntil([&] { return reachability->isReachable(); }));
    EXPECT_THAT(heard, ElementsAre(Status::notReachable, Status::reachable));
}

TEST_F(ReachabilityTest, AnUnusedPortIsNotReachable) {
    const int port = [] {
        test::LoopbackServer gone;
        int p = gone.port();
        gone.stop();
        return p;
    }();
    auto reachability = monitor(port);
    reachability->startListening();
    ASSERT_TRUE(pumpUntil([&] { return reachability->status() == Status::notReachable; }));
    EXPECT_THAT(heard, ElementsAre(Status::notReachable));
}

}  // namespace
}  // namespace kartova::net
