#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "ManualClockTest.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kartova::dispatch {
namespace {

class TimerTest : public ManualClockTest {
protected:
    // Elapsed times at which `fires` was appended to, compared with a tolerance.
    static void expectTimes(const std::vector<TimeInterval>& actual, const std::vector<TimeInterval>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "fire " << i;
    }
};

TEST_F(TimerTest, OneShotFiresOnceAtItsIntervalThenIsInvalid) {
    std::vector<TimeInterval> fires;
    auto timer = Timer::scheduled(0.5, false, [&](Timer&) { fires.push_back(elapsed()); });
    EXPECT_TRUE(timer->isValid());
    EXPECT_NEAR(timer->fireDate(), start_ + 0.5, 1e-9);

    queue().advance(0.4);
    EXPECT_TRUE(fires.empty());
    queue().advance(2);
    expectTimes(fires, {0.5});
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, RepeatingTimerFiresOnItsGrid) {
    std::vector<TimeInterval> fires;
    auto timer = Timer::scheduled(0.25, true, [&](Timer&) { fires.push_back(elapsed()); });
    queue().advance(1);
    expectTimes(fires, {0.25, 0.5, 0.75, 1.0});
    EXPECT_NEAR(timer->fireDate(), start_ + 1.25, 1e-9);
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
}

TEST_F(TimerTest, InvalidateFromInsideTheBlockStopsIt) {
    int fires = 0;
    Timer::scheduled(0.1, true, [&](Timer& timer) {
        if (++fires == 3) timer.invalidate();
    });  // the caller keeps no pointer: the queue owns the timer until invalidated
    queue().advance(1);
    EXPECT_EQ(fires, 3);
}

TEST_F(TimerTest, LateQueueFiresOnceAndSkipsMissedTicks) {
    std::vector<TimeInterval> fires;
    auto timer = Timer::scheduled(1, true, [&](Timer&) { fires.push_back(elapsed()); });
    clock_->advance(3.5);  // time passes without the queue being pumped
    queue().drain();
    expectTimes(fires, {3.5});
    EXPECT_NEAR(timer->fireDate(), start_ + 4, 1e-9);

    queue().advance(1);
    expectTimes(fires, {3.5, 4.0});
    timer->invalidate();
}

TEST_F(TimerTest, InvalidateReleasesTheBlockAndItsCaptures) {
    auto captured = std::make_shared<int>(1);
    std::weak_ptr<int> watch = captured;
    auto timer = Timer::scheduled(10, true, [captured](Timer&) {});
    captured.reset();
    EXPECT_FALSE(watch.expired());

    timer->invalidate();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, InvalidateFromAnotherThread) {
    int fires = 0;
    auto timer = Timer::scheduled(0.1, true, [&](Timer&) { ++fires; });
    queue().advance(0.1);
    std::thread([&] { timer->invalidate(); }).join();
    queue().advance(1);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, ManualFire) {
    struct Case {
        bool repeats;
        bool validAfter;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.repeats ? "repeating" : "one-shot");
        int fires = 0;
        auto timer = Timer::scheduled(1, c.repeats, [&](Timer&) { ++fires; });
        timer->fire();
        EXPECT_EQ(fires, 1);
        EXPECT_EQ(timer->isValid(), c.validAfter);
        EXPECT_NEAR(timer->fireDate(), clock_->uptime() + 1, 1e-9);  // the schedule is untouched
        queue().advance(1);
        EXPECT_EQ(fires, c.repeats ? 2 : 1);
        timer->invalidate();
        timer->fire();
        EXPECT_EQ(fires, c.repeats ? 2 : 1);
    }
}

TEST_F(TimerTest, ThrowingBlockKeepsRepeating) {
    int fires = 0;
    auto timer = Timer::scheduled(0.1, true, [&](Timer&) {
        ++fires;
        throw std::runtime_error("tick failed");
    });
    ::testing::internal::CaptureStderr();
    queue().advance(0.3);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fires, 3);
    timer->invalidate();
}

class DisplayLinkTest : public TimerTest {};

TEST_F(DisplayLinkTest, TicksSixtyTimesASecondOnFrameBoundaries) {
    std::vector<TimeInterval> stamps;
    std::vector<TimeInterval> targets;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        stamps.push_back(l.timestamp());
        targets.push_back(l.targetTimestamp());
        EXPECT_NEAR(l.timestamp(), clock_->uptime(), 1e-9);
    });
    queue().advance(1);

    ASSERT_EQ(stamps.size(), 60u);
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        EXPECT_NEAR(stamps[i], start_ + static_cast<double>(i + 1) / 60.0, 1e-9) << i;
        EXPECT_NEAR(targets[i], stamps[i] + link->duration(), 1e-9) << i;
    }
    link->invalidate();
}

TEST_F(DisplayLinkTest, PausedLinkDoesNotTickAndResumesAtTheNextFrame) {
    int ticks = 0;
    auto link = DisplayLink::create([&](DisplayLink&) { ++ticks; });
    link->setPaused(true);
    EXPECT_TRUE(link->isPaused());
    queue().advance(0.5);
    EXPECT_EQ(ticks, 0);

    clock_->advance(0.001);  // off a frame boundary
    link->setPaused(false);
    queue().advance(0.1);
    EXPECT_EQ(ticks, 6);  // frames 31..36 of the second
    EXPECT_NEAR(link->timestamp(), start_ + 36.0 / 60.0, 1e-9);
    link->invalidate();
}

TEST_F(DisplayLinkTest, InvalidateInsideTheCallbackAndLateFramesAreSkipped) {
    int ticks = 0;
    DisplayLink::create([&](DisplayLink& l) {
        if (++ticks == 2) l.invalidate();
    });
    queue().advance(1);
    EXPECT_EQ(ticks, 2);

    std::vector<TimeInterval> stamps;
    auto link = DisplayLink::create([&](DisplayLink& l) { stamps.push_back(l.timestamp()); });
    clock_->advance(0.1);  // six frames pass unpumped
    queue().drain();
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_NEAR(stamps[0], clock_->uptime(), 1e-9);  // the latest boundary, not the missed one
    queue().advance(0.02);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_NEAR(stamps[1] - stamps[0], 1.0 / 60.0, 1e-9);
    link->invalidate();
}

}  // namespace
}  // namespace kartova::dispatch
