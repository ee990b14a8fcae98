#include "dispatch/DispatchQueue.hpp"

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

}  // namespace
}  // namespace kartova::dispatch
