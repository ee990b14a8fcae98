#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kartova::dispatch {
namespace {

// Generous: real-time waits must not flake on a loaded machine.
constexpr TimeInterval kPatience = 30;

std::string currentThreadName() {
    char name[32] = {};
    ::pthread_getname_np(::pthread_self(), name, sizeof name);
    return name;
}

TEST(SerialQueueTest, KeepsEachProducersOrderAndNeverOverlaps) {
    auto queue = DispatchQueue::create("test.serial");
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 200;
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                queue->async([&, p, i] {
                    if (running.fetch_add(1) != 0) overlapped = true;
                    seen[p].push_back(i);
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (auto& t : producers) t.join();
    queue->sync([] {});  // everything queued before it has run

    EXPECT_FALSE(overlapped);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kPerProducer));
        for (int i = 0; i < kPerProducer; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

TEST(SerialQueueTest, TasksKnowTheirQueueAndThread) {
    auto queue = DispatchQueue::create("test.serial.with-a-long-label");
    DispatchQueue* current = nullptr;
    bool isCurrent = false;
    std::string threadName;
    bool nestedRan = false;
    queue->sync([&] {
        current = DispatchQueue::current();
        isCurrent = queue->isCurrent();
        threadName = currentThreadName();
        queue->sync([&] { nestedRan = true; });  // inline, not a deadlock
    });
    EXPECT_EQ(current, queue.get());
    EXPECT_TRUE(isCurrent);
    EXPECT_EQ(threadName, std::string("test.serial.with-a-long-label").substr(0, 15));
    EXPECT_TRUE(nestedRan);
    EXPECT_FALSE(queue->isCurrent());
}

TEST(SerialQueueTest, SyncRethrowsTheTasksException) {
    auto queue = DispatchQueue::create("test.serial");
    EXPECT_THROW(queue->sync([] { throw std::runtime_error("bad"); }), std::runtime_error);
    int after = 0;
    queue->sync([&] { after = 1; });
    EXPECT_EQ(after, 1);
}

TEST(SerialQueueTest, ThrowingAsyncTaskIsLoggedWithTheLabelAndTheQueueGoesOn) {
    auto queue = DispatchQueue::create("test.throwing");
    ::testing::internal::CaptureStderr();
    queue->async([] { throw std::runtime_error("kaput"); });
    int after = 0;
    queue->sync([&] { after = 1; });
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, 1);
    EXPECT_NE(logged.find("test.throwing"), std::string::npos);
    EXPECT_NE(logged.find("kaput"), std::string::npos);
}

TEST(SerialQueueTest, DestroyingRunsQueuedTasksFirst) {
    std::atomic<int> ran{0};
    {
        DispatchSemaphore gate;  // outlives the queue, whose first task may still be leaving wait()
        auto queue = DispatchQueue::create("test.serial");
        queue->async([&] { gate.wait(kPatience); });
        for (int i = 0; i < 50; ++i) queue->async([&] { ran.fetch_add(1); });
        gate.signal();
    }  // joins after the queued tasks
    EXPECT_EQ(ran.load(), 50);
}

TEST(SerialQueueTest, DroppedByItsOwnTaskFinishesTheRest) {
    DispatchSemaphore done;
    auto queue = DispatchQueue::create("test.serial");
    DispatchQueue* raw = queue.get();
    DispatchSemaphore gate;
    raw->async([&gate, keep = queue]() mutable {
        gate.wait(kPatience);
        keep.reset();  // the last reference dies on the queue's own thread
    });
    raw->async([&done] { done.signal(); });
    queue.reset();
    gate.signal();
    EXPECT_TRUE(done.wait(kPatience));
}

TEST(SerialQueueTest, AsyncAfterRunsInRealTimeAndSkipsCancelledItems) {
    auto queue = DispatchQueue::create("test.serial");
    DispatchSemaphore ran;
    std::atomic<bool> cancelledRan{false};
    auto cancelled = DispatchWorkItem::make([&] { cancelledRan = true; });
    queue->asyncAfter(0.01, cancelled);
    cancelled->cancel();
    const auto before = std::chrono::steady_clock::now();
    queue->asyncAfter(0.02, [&] { ran.signal(); });
    ASSERT_TRUE(ran.wait(kPatience));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
    EXPECT_FALSE(cancelledRan);
}

TEST(ConcurrentQueueTest, RunsTasksInParallel) {
    auto queue = DispatchQueue::create("test.concurrent", DispatchQueue::Kind::concurrent);
    // Each task waits for the other: only parallel execution lets both finish.
    DispatchSemaphore a;
    DispatchSemaphore b;
    DispatchGroup group;
    std::atomic<bool> bothMet{true};
    group.async(*queue, [&] {
        a.signal();
        if (!b.wait(kPatience)) bothMet = false;
    });
    group.async(*queue, [&] {
        b.signal();
        if (!a.wait(kPatience)) bothMet = false;
    });
    EXPECT_TRUE(group.wait(kPatience * 2));
    EXPECT_TRUE(bothMet);
}

TEST(ConcurrentQueueTest, BarrierWaitsForEarlierTasksAndHoldsBackLaterOnes) {
    auto queue = DispatchQueue::create("test.concurrent", DispatchQueue::Kind::concurrent);
    std::atomic<int> before{0};
    std::atomic<int> after{0};
    std::atomic<bool> running{false};  // the barrier is running
    std::atomic<int> beforeSeenByBarrier{-1};
    std::atomic<bool> laterOverlapped{false};
    std::atomic<bool> barrierSawCurrent{false};

    for (int i = 0; i < 8; ++i) {
        queue->async([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            before.fetch_add(1);
        });
    }
    queue->asyncBarrier([&] {
        running = true;
        beforeSeenByBarrier = before.load();
        barrierSawCurrent = DispatchQueue::current() == queue.get();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        running = false;
    });
    DispatchGroup laterDone;
    for (int i = 0; i < 8; ++i) {
        laterDone.async(*queue, [&] {
            if (running.load() || beforeSeenByBarrier.load() < 0) laterOverlapped = true;
            after.fetch_add(1);
        });
    }
    ASSERT_TRUE(laterDone.wait(kPatience));
    EXPECT_EQ(beforeSeenByBarrier.load(), 8);
    EXPECT_FALSE(laterOverlapped);
    EXPECT_TRUE(barrierSawCurrent);
    EXPECT_EQ(after.load(), 8);
}

TEST(ConcurrentQueueTest, DestroyingWaitsForQueuedTasks) {
    std::atomic<int> ran{0};
    {
        auto queue = DispatchQueue::create("test.concurrent", DispatchQueue::Kind::concurrent, QoS::utility);
        for (int i = 0; i < 32; ++i) {
            queue->async([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ran.fetch_add(1);
            });
        }
    }
    EXPECT_EQ(ran.load(), 32);
}

TEST(GlobalQueueTest, EveryLevelRunsTasksAndReportsItselfAsCurrent) {
    for (QoS qos : {QoS::userInteractive, QoS::userInitiated, QoS::defaultLevel, QoS::utility, QoS::background}) {
        auto& queue = DispatchQueue::global(qos);
        SCOPED_TRACE(queue.label());
        EXPECT_EQ(queue.kind(), DispatchQueue::Kind::concurrent);
        DispatchQueue* current = nullptr;
        queue.sync([&] { current = DispatchQueue::current(); });
        EXPECT_EQ(current, &queue);

        DispatchSemaphore later;
        queue.asyncAfter(0.001, [&] { later.signal(); });
        EXPECT_TRUE(later.wait(kPatience));
    }
    EXPECT_EQ(&DispatchQueue::global(), &DispatchQueue::global(QoS::defaultLevel));
}

TEST(GlobalQueueTest, ResultsComeBackToTheMainQueue) {
    auto& main = DispatchQueue::main();
    main.bindToCurrentThread();
    main.reset();
    bool onMain = false;
    bool delivered = false;
    DispatchQueue::global().async([&] {
        main.async([&] {
            onMain = isMainThread();
            delivered = true;
        });
    });
    EXPECT_TRUE(main.runUntil([&] { return delivered; }, kPatience));
    EXPECT_TRUE(onMain);
    main.reset();
}

}  // namespace
}  // namespace kartova::dispatch
