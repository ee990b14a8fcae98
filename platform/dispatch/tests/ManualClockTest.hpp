#pragma once

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kartova::dispatch {

/// The main queue bound to the test thread, emptied, and driven by a fresh ManualClock.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        queue().bindToCurrentThread();
        queue().reset();
        clock_ = std::make_shared<ManualClock>();
        queue().setClock(clock_);
        start_ = clock_->uptime();
    }
    void TearDown() override { queue().reset(); }

    static MainQueue& queue() { return DispatchQueue::main(); }
    // Seconds since the test began, on the manual clock.
    TimeInterval elapsed() const { return clock_->uptime() - start_; }

    std::shared_ptr<ManualClock> clock_;
    TimeInterval start_ = 0;
};

}  // namespace kartova::dispatch
