#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kartova::dispatch {
namespace {

constexpr TimeInterval kPatience = 30;

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        main().bindToCurrentThread();
        main().reset();
        main().setClock(std::make_shared<ManualClock>());
    }
    void TearDown() override { main().reset(); }
    static MainQueue& main() { return DispatchQueue::main(); }
};

TEST_F(GroupTest, NotifyRunsOnTheQueueOnceEveryMemberLeft) {
    DispatchGroup group;
    group.enter();
    group.enter();
    int notified = 0;
    group.notify(main(), [&] { ++notified; });

    group.leave();
    main().drain();
    EXPECT_EQ(notified, 0);
    group.leave();
    EXPECT_EQ(notified, 0);  // queued, not run inline
    main().drain();
    EXPECT_EQ(notified, 1);

    group.notify(main(), [&] { ++notified; });  // already empty: queued at once
    main().drain();
    EXPECT_EQ(notified, 2);
}

TEST_F(GroupTest, WaitTimesOutWhileMembersRemain) {
    DispatchGroup group;
    EXPECT_TRUE(group.wait(0));
    group.enter();
    EXPECT_FALSE(group.wait(0));
    EXPECT_FALSE(group.wait(0.02));
    std::thread leaver([&] { group.leave(); });
    EXPECT_TRUE(group.wait(kPatience));
    leaver.join();
    EXPECT_TRUE(group.wait());
}

TEST_F(GroupTest, AsyncTracksTasksOnBackgroundQueues) {
    DispatchGroup group;
    auto serial = DispatchQueue::create("test.group");
    std::atomic<int> ran{0};
    DispatchSemaphore gate;
    group.async(*serial, [&] {
        gate.wait(kPatience);
        ran.fetch_add(1);
    });
    for (int i = 0; i < 10; ++i) group.async(DispatchQueue::global(QoS::utility), [&] { ran.fetch_add(1); });
    bool notified = false;
    group.notify(main(), [&] { notified = true; });

    EXPECT_FALSE(group.wait(0.01));
    gate.signal();
    EXPECT_TRUE(main().runUntil([&] { return notified; }, kPatience));
    EXPECT_EQ(ran.load(), 11);
}

TEST_F(GroupTest, ATaskDroppedUnrunStillLeaves) {
    DispatchGroup group;
    group.async(main(), [] {});
    group.async(main(), [] { throw std::runtime_error("fails"); });
    EXPECT_FALSE(group.wait(0));
    main().reset();  // drops the first task unrun
    group.async(main(), [] { throw std::runtime_error("fails"); });
    ::testing::internal::CaptureStderr();
    main().drain();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(group.wait(0));
}

TEST(SemaphoreTest, CountsSignalsAndTimesOut) {
    DispatchSemaphore empty;
    EXPECT_FALSE(empty.wait(0));
    EXPECT_FALSE(empty.wait(0.02));
    empty.signal();
    EXPECT_TRUE(empty.wait(0));
    EXPECT_FALSE(empty.wait(0));

    DispatchSemaphore two(2);
    EXPECT_TRUE(two.wait(0));
    EXPECT_TRUE(two.wait(0));
    EXPECT_FALSE(two.wait(0));
}

TEST(SemaphoreTest, WakesAWaiterSignalledFromAnotherThread) {
    DispatchSemaphore semaphore;
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        semaphore.signal();
    });
    EXPECT_TRUE(semaphore.wait());  // the untimed wait
    signaller.join();
}

TEST(ThreadTest, RunsTheBodyUnderItsNameAsCurrent) {
    Thread* seenCurrent = nullptr;
    std::string seenName;
    Thread thread("test.worker.with-long-name", [&](Thread& self) {
        seenCurrent = Thread::current();
        char name[32] = {};
        ::pthread_getname_np(::pthread_self(), name, sizeof name);
        seenName = name;
        self.join();  // no-op from inside
    });
    EXPECT_FALSE(thread.isExecuting());
    thread.start();
    thread.join();
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.isExecuting());
    EXPECT_EQ(seenCurrent, &thread);
    EXPECT_EQ(seenName, "test.worker.wit");
    EXPECT_EQ(thread.name(), "test.worker.with-long-name");
    EXPECT_EQ(Thread::current(), nullptr);
}

TEST(ThreadTest, CancelIsCooperative) {
    DispatchSemaphore looping;
    std::atomic<int> loops{0};
    Thread thread("test.loop", [&](Thread& self) {
        looping.signal();
        while (!self.isCancelled()) {
            loops.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    thread.start();
    ASSERT_TRUE(looping.wait(kPatience));
    EXPECT_TRUE(thread.isExecuting());
    EXPECT_FALSE(thread.isCancelled());
    thread.cancel();
    thread.join();
    EXPECT_TRUE(thread.isCancelled());
    EXPECT_TRUE(thread.isFinished());
}

TEST(ThreadTest, DestructorCancelsAndJoins) {
    std::atomic<bool> exited{false};
    {
        Thread thread("test.loop", [&](Thread& self) {
            while (!self.isCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            exited = true;
        });
        thread.start();
    }
    EXPECT_TRUE(exited);
}

// Work no one waits for goes behind the rest: the thread that asks, and only it, from then on
// (its starter and a thread started after it keep the usual priority).
TEST(ThreadTest, RunsBehindOthersOnlyOnTheThreadThatAsks) {
    const int usual = Thread::behindOthers();
    int before = -100, after = -100, sibling = -100;
    Thread behind("behind", [&](Thread&) {
        before = Thread::behindOthers();
        Thread::runBehindOthers();
        after = Thread::behindOthers();
    });
    behind.start();
    behind.join();
    Thread other("other", [&](Thread&) { sibling = Thread::behindOthers(); });
    other.start();
    other.join();
    EXPECT_EQ(before, usual);
    EXPECT_GT(after, usual);
    EXPECT_EQ(sibling, usual);
    EXPECT_EQ(Thread::behindOthers(), usual);
}

}  // namespace
}  // namespace kartova::dispatch
