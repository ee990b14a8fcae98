#include "dispatch/DispatchQueue.hpp"
#include "dispatch/SerialWork.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace kartova::dispatch {
namespace {

TEST(BackgroundIdleTest, WaitsForQueuedAndRunningTasks) {
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i) {
        DispatchQueue::global(QoS::background).async([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++done;
        });
    }
    ASSERT_TRUE(waitUntilBackgroundIdle(30));
    EXPECT_EQ(done.load(), 8);
}

TEST(BackgroundIdleTest, GivesUpOnATaskThatDoesNotEnd) {
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> finished{false};
    DispatchQueue::global(QoS::utility).async([released, &finished] {
        released.wait();
        finished = true;
    });
    EXPECT_FALSE(waitUntilBackgroundIdle(0.05));
    release.set_value();
    ASSERT_TRUE(waitUntilBackgroundIdle(30));
    EXPECT_TRUE(finished.load());
}

// A queue of its own (not the shared pool's) is waited for until its task ends.
TEST(BackgroundIdleTest, WaitsForTheTaskOfAPrivateSerialQueue) {
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> finished{false};
    auto queue = DispatchQueue::create("own");
    queue->async([released, &finished] {
        released.wait();
        finished = true;
    });
    EXPECT_FALSE(waitUntilSerialQueuesIdle(0.05));
    release.set_value();
    ASSERT_TRUE(waitUntilSerialQueuesIdle(30));
    EXPECT_TRUE(finished.load());
    // A task waiting for its delay is not under way yet.
    queue->asyncAfter(3600, [] {});
    EXPECT_TRUE(waitUntilSerialQueuesIdle(0));
}

}  // namespace
}  // namespace kartova::dispatch
