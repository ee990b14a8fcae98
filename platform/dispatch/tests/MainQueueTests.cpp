#include "dispatch/MainQueue.hpp"
#include "ManualClockTest.hpp"
#include "dispatch/MainThreadAssert.hpp"
#include "dispatch/Timer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kartova::dispatch {
namespace {

using MainQueueTest = ManualClockTest;

TEST_F(MainQueueTest, RunsTasksInSubmissionOrderIncludingTasksPostedByTasks) {
    std::vector<std::string> order;
    queue().async([&] { order.push_back("a"); });
    queue().async([&] {
        order.push_back("b");
        queue().async([&] { order.push_back("d"); });
    });
    queue().async([&] { order.push_back("c"); });

    EXPECT_EQ(queue().drain(), 4u);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(queue().drain(), 0u);
}

TEST_F(MainQueueTest, DrainRunsOnlyWhatIsDueAndLeavesTheClockAlone) {
    std::vector<std::string> order;
    queue().asyncAfter(0, [&] { order.push_back("zero"); });
    queue().asyncAfter(-1, [&] { order.push_back("negative"); });
    queue().asyncAfter(0.1, [&] { order.push_back("later"); });

    queue().drain();
    EXPECT_EQ(order, (std::vector<std::string>{"zero", "negative"}));
    EXPECT_EQ(elapsed(), 0.0);

    queue().advance(0.1);
    EXPECT_EQ(order.back(), "later");
}

TEST_F(MainQueueTest, DelayedTasksRunByDueTimeThenSubmissionAtTheirDueTime) {
    std::vector<std::pair<std::string, TimeInterval>> runs;
    auto record = [&](std::string name) { return [&, name] { runs.emplace_back(name, elapsed()); }; };
    queue().asyncAfter(0.2, record("a"));
    queue().asyncAfter(0.1, record("b"));
    queue().asyncAfter(0.1, record("c"));
    queue().async(record("d"));
    queue().asyncAfter(0.5, record("too late"));

    queue().advance(0.3);

    const std::vector<std::pair<std::string, TimeInterval>> expected{
        {"d", 0.0}, {"b", 0.1}, {"c", 0.1}, {"a", 0.2}};
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs[i].first, expected[i].first);
        EXPECT_NEAR(runs[i].second, expected[i].second, 1e-9) << runs[i].first;
    }
    EXPECT_NEAR(elapsed(), 0.3, 1e-9);
}

TEST_F(MainQueueTest, WorkScheduledDuringAdvanceFiresInTheSameAdvanceWhenDue) {
    TimeInterval timerFiredAt = -1;
    TimeInterval delayedRanAt = -1;
    queue().asyncAfter(0.1, [&] {
        Timer::scheduled(0.25, false, [&](Timer&) { timerFiredAt = elapsed(); });
        queue().asyncAfter(0.5, [&] { delayedRanAt = elapsed(); });
    });

    queue().advance(0.5);
    EXPECT_NEAR(timerFiredAt, 0.35, 1e-9);
    EXPECT_EQ(delayedRanAt, -1);  // due at 0.6

    queue().advance(0.1);
    EXPECT_NEAR(delayedRanAt, 0.6, 1e-9);
}

TEST_F(MainQueueTest, AdvanceNeedsAManualClock) {
    queue().setClock(std::make_shared<SystemClock>());
    EXPECT_THROW(queue().advance(1), std::logic_error);
}

TEST_F(MainQueueTest, SetClockKeepsPendingDueTimes) {
    bool ran = false;
    queue().asyncAfter(5, [&] { ran = true; });  // due at start_ + 5
    auto later = std::make_shared<ManualClock>(ManualClock::kDefaultWallStart, start_ + 4);
    queue().setClock(later);

    queue().advance(0.9);
    EXPECT_FALSE(ran);
    queue().advance(0.1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(&queue().clock(), later.get());
}

TEST_F(MainQueueTest, CancelledWorkItemsAreSkipped) {
    std::vector<std::string> ran;
    auto immediate = DispatchWorkItem::make([&] { ran.push_back("immediate"); });
    auto delayed = DispatchWorkItem::make([&] { ran.push_back("delayed"); });
    auto kept = DispatchWorkItem::make([&] { ran.push_back("kept"); });
    queue().async(immediate);
    queue().asyncAfter(1, delayed);
    queue().async(kept);

    immediate->cancel();
    queue().drain();
    delayed->cancel();
    queue().advance(2);

    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(MainQueueTest, CancellingARunningItemOnlyRaisesItsFlag) {
    std::shared_ptr<DispatchWorkItem> item;
    bool sawCancelled = false;
    bool finished = false;
    item = DispatchWorkItem::make([&] {
        item->cancel();
        sawCancelled = item->isCancelled();
        finished = true;
    });
    queue().async(item);
    queue().drain();
    EXPECT_TRUE(sawCancelled);
    EXPECT_TRUE(finished);
    item.reset();
}

TEST_F(MainQueueTest, ThrowingTaskDoesNotStopTheQueue) {
    bool after = false;
    queue().async([] { throw std::runtime_error("boom"); });
    queue().async([] { throw 42; });
    queue().async([&] { after = true; });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(queue().drain(), 3u);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(after);
    EXPECT_NE(logged.find("boom"), std::string::npos);
    EXPECT_NE(logged.find("'main'"), std::string::npos);
}

TEST_F(MainQueueTest, SyncFromTheMainThreadRunsInline) {
    std::vector<int> order;
    queue().async([&] {
        order.push_back(1);
        queue().sync([&] { order.push_back(2); });
        order.push_back(3);
    });
    queue().drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    int direct = 0;
    queue().sync([&] { direct = 7; });  // outside any task, still the main thread
    EXPECT_EQ(direct, 7);
}

TEST_F(MainQueueTest, SyncFromAnotherThreadWaitsForTheMainThreadAndRethrows) {
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> rethrown{false};
    std::thread worker([&] {
        queue().sync([&] { ranOnMain = queue().isMainThread(); });
        returned = true;
        try {
            queue().sync([] { throw std::runtime_error("inside"); });
        } catch (const std::runtime_error&) {
            rethrown = true;
        }
    });
    EXPECT_TRUE(queue().runUntil([&] { return rethrown.load(); }, 30));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(returned);
}

TEST_F(MainQueueTest, RunUntilPicksUpTasksPostedFromOtherThreads) {
    bool delivered = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue().async([&] { delivered = true; });
    });
    EXPECT_TRUE(queue().runUntil([&] { return delivered; }, 30));
    worker.join();
}

TEST_F(MainQueueTest, RunUntilGivesUpAfterTheWallTimeout) {
    int checks = 0;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue().runUntil([&] { return ++checks < 0; }, 0.05));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    EXPECT_GT(checks, 1);  // it kept re-checking while it waited
    EXPECT_EQ(elapsed(), 0.0);
}

TEST_F(MainQueueTest, RunUntilOnTheSystemClockWaitsForDelays) {
    queue().setClock(std::make_shared<SystemClock>());
    bool ran = false;
    queue().asyncAfter(0.02, [&] { ran = true; });
    EXPECT_TRUE(queue().runUntil([&] { return ran; }, 30));
}

TEST_F(MainQueueTest, RunServesDelaysOnTheSystemClockUntilStopped) {
    queue().setClock(std::make_shared<SystemClock>());
    std::vector<std::string> order;
    queue().asyncAfter(0.02, [&] {
        order.push_back("delayed");
        queue().stop();
    });
    queue().async([&] { order.push_back("first"); });
    queue().run();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "delayed"}));
}

TEST_F(MainQueueTest, StopFromAnotherThreadEndsRun) {
    std::atomic<bool> started{false};
    queue().async([&] { started = true; });
    std::thread stopper([&] {
        while (!started.load()) std::this_thread::yield();
        queue().stop();
    });
    queue().run();  // a run loop that ignored stop() would hang here
    stopper.join();
    EXPECT_TRUE(started.load());
}

TEST_F(MainQueueTest, TurnObserversRunAfterEachTaskAndEachClockStep) {
    std::vector<std::string> events;
    const auto id = queue().addTurnObserver([&] { events.push_back("turn"); });
    queue().async([&] { events.push_back("task"); });
    queue().drain();
    EXPECT_EQ(events, (std::vector<std::string>{"task", "turn"}));

    events.clear();
    queue().asyncAfter(0.5, [&] { events.push_back("delayed"); });
    queue().advance(1);  // step to 0.5, run, then step to 1.0
    EXPECT_EQ(events, (std::vector<std::string>{"turn", "delayed", "turn", "turn"}));

    queue().removeTurnObserver(id);
    events.clear();
    queue().async([&] { events.push_back("task"); });
    queue().drain();
    EXPECT_EQ(events, (std::vector<std::string>{"task"}));
}

TEST_F(MainQueueTest, TasksPostedByTurnObserversRunInTheSameDrain) {
    int posted = 0;
    bool once = false;
    queue().addTurnObserver([&] {
        if (once) return;
        once = true;
        queue().async([&] { ++posted; });
    });
    queue().async([] {});
    EXPECT_EQ(queue().drain(), 2u);
    EXPECT_EQ(posted, 1);
}

TEST_F(MainQueueTest, AnObserverRemovedDuringATurnIsNotCalledAgain) {
    int secondCalls = 0;
    MainQueue::ObserverId second = 0;
    queue().addTurnObserver([&] { queue().removeTurnObserver(second); });
    second = queue().addTurnObserver([&] { ++secondCalls; });
    queue().async([] {});
    queue().drain();
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(MainQueueTest, ResetDropsEverythingAndRestoresTheSystemClock) {
    bool ran = false;
    int turns = 0;
    queue().async([&] { ran = true; });
    queue().asyncAfter(1, [&] { ran = true; });
    auto timer = Timer::scheduled(1, true, [&](Timer&) { ran = true; });
    queue().addTurnObserver([&] { ++turns; });

    queue().reset();

    EXPECT_FALSE(timer->isValid());
    EXPECT_NE(dynamic_cast<const SystemClock*>(&queue().clock()), nullptr);
    queue().setClock(clock_);
    queue().advance(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(turns, 0);
}

TEST_F(MainQueueTest, MainThreadIdentity) {
    EXPECT_TRUE(isMainThread());
    EXPECT_TRUE(queue().isCurrent());
    EXPECT_EQ(DispatchQueue::current(), &queue());

    bool otherIsMain = true;
    bool otherIsCurrent = true;
    DispatchQueue* otherCurrent = &queue();
    std::thread([&] {
        otherIsMain = isMainThread();
        otherIsCurrent = queue().isCurrent();
        otherCurrent = DispatchQueue::current();
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_FALSE(otherIsCurrent);
    EXPECT_EQ(otherCurrent, nullptr);
}

TEST_F(MainQueueTest, MainThreadAssertionAbortsOnlyOffTheMainThread) {
    KARTOVA_ASSERT_MAIN_THREAD();  // passes here
#ifndef NDEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            queue().bindToCurrentThread();
            std::thread([] { KARTOVA_ASSERT_MAIN_THREAD(); }).join();
        },
        "must run on the main thread");
#endif
}

TEST(ManualClockTest, MovesBothReadingsForwardOnly) {
    ManualClock clock(100.0, 10.0);
    clock.advance(2.5);
    EXPECT_EQ(clock.uptime(), 12.5);
    EXPECT_EQ(clock.wallTime(), 102.5);

    clock.advance(-1);
    clock.advanceTo(11);
    EXPECT_EQ(clock.uptime(), 12.5);

    clock.advanceTo(20);
    EXPECT_EQ(clock.uptime(), 20.0);
    EXPECT_EQ(clock.wallTime(), 110.0);

    clock.setWallTime(5000);
    EXPECT_EQ(clock.wallTime(), 5000.0);
    EXPECT_EQ(clock.uptime(), 20.0);
    clock.advance(1);
    EXPECT_EQ(clock.wallTime(), 5001.0);
}

TEST(SystemClockTest, ReadsTheMachineClocks) {
    SystemClock clock;
    const TimeInterval first = clock.uptime();
    EXPECT_GE(clock.uptime(), first);
    const TimeInterval wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clock.wallTime(), wall, 5.0);
}

}  // namespace
}  // namespace kartova::dispatch
