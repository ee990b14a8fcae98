#include "foundation/SharedInstances.hpp"

#include "foundation/RestartableWork.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kartova::foundation {
namespace {

// Resets here capture locals: empty them afterwards so a later test in the same process that
// resets everything does not call into a finished test.
class SharedInstances : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* name : {"test.a", "test.b", "test.outer", "test.inner"}) registerSharedInstanceReset(name, {});
        registerBackgroundWorkStop("test.stop", {});
        registerRestartableWorkStop("test.restartable", {});
        for (int t = 0; t < 4; ++t) {
            for (int i = 0; i < 50; ++i) registerSharedInstanceReset(threadedName(t, i), {});
        }
    }
    static std::string threadedName(int t, int i) { return "test." + std::to_string(t) + "." + std::to_string(i); }
};

TEST_F(SharedInstances, ResetsRunInRegistrationOrderAndANameIsReplaced) {
    std::vector<std::string> ran;
    registerSharedInstanceReset("test.a", [&] { ran.push_back("a"); });
    registerSharedInstanceReset("test.b", [&] { ran.push_back("b"); });
    registerSharedInstanceReset("test.a", [&] { ran.push_back("a2"); });  // keeps its place

    resetSharedInstances();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b"}));
}

TEST_F(SharedInstances, AResetMayRegisterAnother) {
    int inner = 0;
    registerSharedInstanceReset("test.outer", [&] {
        registerSharedInstanceReset("test.inner", [&] { ++inner; });
    });
    resetSharedInstances();
    EXPECT_EQ(inner, 0);  // registered during the run: from the next one on
    resetSharedInstances();
    EXPECT_EQ(inner, 1);
}

TEST_F(SharedInstances, RegistrationFromManyThreads) {
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&calls, t] {
            for (int i = 0; i < 50; ++i) {
                registerSharedInstanceReset(threadedName(t, i), [&calls] { ++calls; });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    resetSharedInstances();
    EXPECT_EQ(calls.load(), 200);
}

TEST_F(SharedInstances, FinishingBackgroundWorkStopsItThenRunsWhatHopsBetweenPoolAndMainQueue) {
    auto& main = dispatch::MainQueue::shared();
    main.bindToCurrentThread();
    main.reset();
    std::vector<std::string> steps;  // main thread only
    std::atomic<bool> stopped{false};
    std::atomic<bool> poolSawStop{false};
    std::atomic<bool> last{false};
    registerBackgroundWorkStop("test.stop", [&] {
        stopped = true;
        steps.push_back("stop");
    });
    // A delivery as the network leaves it: pool, then main queue, then pool again.
    dispatch::DispatchQueue::global().async([&] {
        dispatch::DispatchQueue::main().async([&] {
            steps.push_back("main");
            dispatch::DispatchQueue::global().async([&] {
                poolSawStop = stopped.load();
                last = true;
            });
        });
    });
    EXPECT_TRUE(finishBackgroundWork(30));
    EXPECT_TRUE(last.load());
    EXPECT_TRUE(poolSawStop.load());
    EXPECT_EQ(steps, (std::vector<std::string>{"stop", "main"}));
    main.reset();
}

// A serial queue's task (the price engine's, say) that the stop lets go on and that then needs
// the main queue: the finish waits for it as for the pool's.
TEST_F(SharedInstances, FinishingBackgroundWorkWaitsForSerialQueuesToo) {
    auto& main = dispatch::MainQueue::shared();
    main.bindToCurrentThread();
    main.reset();
    const auto queue = dispatch::DispatchQueue::create("test.serial", dispatch::DispatchQueue::Kind::serial);
    std::mutex mutex;
    std::condition_variable cv;
    bool stopped = false;
    std::atomic<bool> last{false};
    registerBackgroundWorkStop("test.stop", [&] {
        std::lock_guard lock(mutex);
        stopped = true;
        cv.notify_all();
    });
    queue->async([&] {
        {
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return stopped; });
        }
        dispatch::DispatchQueue::main().sync([] {});
        last = true;
    });
    EXPECT_TRUE(finishBackgroundWork(30));
    EXPECT_TRUE(last.load()) << "the finish returned while a serial queue's task still ran";
    // Without the wait the task still needs the main queue: let it end before the queue goes.
    while (!last.load()) main.drain();
    main.reset();
}

TEST_F(SharedInstances, FinishingBackgroundWorkStopsAgainWhatItsDeliveriesStarted) {
    auto& main = dispatch::MainQueue::shared();
    main.bindToCurrentThread();
    main.reset();
    std::atomic<int> running{1};  // one transfer in flight
    std::atomic<int> stops{0};
    registerRestartableWorkStop("test.restartable", [&]() -> std::size_t {
        const int stop = ++stops;
        const int stopped = running.exchange(0);
        // The first stop's delivery, run from the main queue, starts the next transfer.
        if (stop == 1) dispatch::DispatchQueue::main().async([&] { running = 1; });
        return static_cast<std::size_t>(stopped);
    });
    EXPECT_TRUE(finishBackgroundWork(30));
    EXPECT_EQ(running.load(), 0) << "a transfer started during the finish was left running";
    EXPECT_EQ(stops.load(), 3);  // the first, the one that found the new transfer, a quiet one
    main.reset();
}

TEST_F(SharedInstances, FinishingBackgroundWorkGivesUpAfterItsTimeout) {
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    dispatch::DispatchQueue::global().async([&] {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return release; });
    });
    EXPECT_FALSE(finishBackgroundWork(0.05));
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    EXPECT_TRUE(finishBackgroundWork(30));
}

}  // namespace
}  // namespace kartova::foundation
