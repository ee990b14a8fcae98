#include "kartova/util/Reachability.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/util/ReactiveTimer.hpp"

#include "dispatch/Timer.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace kartova {
namespace {

// --- ReactiveTimer ----------------------------------------------------------------------------

class ReactiveTimerTest : public test::KartovaTest {
protected:
    // Main-clock times of the ticks the signal sent.
    std::vector<double> ticks;
    bool interrupted = false;

    void observe(const ReactiveTimer& timer) {
        timer.timerSignal().observe(rx::Observer<rx::Unit, rx::NoError>({
            .value = [this](const rx::Unit&) { ticks.push_back(mainQueue().now() - start); },
            .interrupted = [this] { interrupted = true; },
        }));
    }

    double start = 0;
    void SetUp() override {
        KartovaTest::SetUp();
        start = mainQueue().now();
    }
};

TEST_F(ReactiveTimerTest, TicksEveryIntervalFromCreation) {
    ReactiveTimer timer(120);
    observe(timer);
    advance(119);
    EXPECT_TRUE(ticks.empty());
    advance(1);
    advance(120);
    advance(120);
    EXPECT_EQ(ticks, (std::vector<double>{120, 240, 360}));
}

TEST_F(ReactiveTimerTest, ResetPostponesTheNextTickByAFullInterval) {
    ReactiveTimer timer(120);
    observe(timer);
    advance(100);
    const auto before = timer.timer();
    timer.reset();
    EXPECT_NE(timer.timer(), before);
    EXPECT_FALSE(before->isValid());
    advance(119);
    EXPECT_TRUE(ticks.empty());
    advance(1);
    advance(120);
    EXPECT_EQ(ticks, (std::vector<double>{220, 340}));
}

TEST_F(ReactiveTimerTest, ReleasedTimerSendsNothingMore) {
    auto timer = std::make_unique<ReactiveTimer>(10);
    observe(*timer);
    advance(10);
    timer.reset();
    EXPECT_TRUE(interrupted);
    advance(100);
    EXPECT_EQ(ticks, (std::vector<double>{10}));
}

// --- Reachability -----------------------------------------------------------------------------

class ReachabilityTest : public test::KartovaTest {
protected:
    test::LoopbackServer server;
    std::shared_ptr<net::Reachability> manager;
    std::vector<bool> changes;
    rx::DisposablePtr observation;

    void SetUp() override {
        KartovaTest::SetUp();
        // Probes go to our loopback server only, and rarely on the manual clock.
        manager = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 3600});
        Reachability::useManager(manager);
    }
    void TearDown() override {
        if (observation) observation->dispose();
        KartovaTest::TearDown();
    }

    void recordChanges() {
        observation = Reachability::isReachable().signal().observe(
            rx::Observer<bool, rx::NoError>({.value = [this](const bool& v) { changes.push_back(v); }}));
    }
    void force(net::Reachability::Status status) {
        manager->forceStatus(status);
        drain();
    }
};

TEST_F(ReachabilityTest, FirstReadIsFalseAndStartsListening) {
    manager->forceStatus(net::Reachability::Status::unknown);  // keep the probe's answer out
    EXPECT_FALSE(Reachability::isReachable().value());
    EXPECT_TRUE(manager->isListening());
}

TEST_F(ReachabilityTest, StatusesMapToTheProperty) {
    recordChanges();
    struct Case {
        net::Reachability::Status status;
        bool expected;
    };
    const Case cases[] = {
        {net::Reachability::Status::reachable, true},
        {net::Reachability::Status::unknown, false},
        {net::Reachability::Status::reachable, true},
        {net::Reachability::Status::notReachable, false},
    };
    for (const auto& c : cases) {
        force(c.status);
        EXPECT_EQ(Reachability::isReachable().value(), c.expected) << toString(c.status);
    }
}

TEST_F(ReachabilityTest, RestartKeepsOneActionAndStopKeepsTheLastValue) {
    recordChanges();
    force(net::Reachability::Status::reachable);
    Reachability::stopListening();
    EXPECT_FALSE(manager->isListening());
    EXPECT_TRUE(Reachability::isReachable().value());
    Reachability::startListening();
    Reachability::startListening();
    force(net::Reachability::Status::notReachable);
    force(net::Reachability::Status::reachable);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ReachabilityTest, AReachableHostIsFoundByProbing) {
    Reachability::startListening();
    EXPECT_TRUE(runUntil([] { return Reachability::isReachable().value(); }));
}

class NoManagerTest : public test::KartovaTest {};

TEST_F(NoManagerTest, WithoutAManagerNothingListensAndTheValueStaysFalse) {
    Reachability::useManager(nullptr);
    Reachability::startListening();
    Reachability::stopListening();
    drain();
    EXPECT_FALSE(Reachability::isReachable().value());
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

// The probe goes to the backend's own host, never to a third party.
TEST(ReachabilityHost, IsTheHostOfTheRestBaseAddress) {
    const std::string saved = Constants::URL_API();
    struct Case {
        const char* base;
        const char* host;
    } cases[] = {
        {"https://api.brenmoor.example/v1/", "api.brenmoor.example"},
        {"http://127.0.0.1:8080/api/", "127.0.0.1"},
        {"HTTPS://Shop.Example:8443/", "shop.example"},
        {"", ""},
        {"not a url", ""},
    };
    for (const auto& c : cases) {
        Constants::setURL_API(c.base);
        EXPECT_EQ(Reachability::host(), c.host) << c.base;
    }
    Constants::setURL_API(saved);
}

}  // namespace
}  // namespace kartova
