#pragma once

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/core/ViewLayerReset.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kartova::ui::test {

/// Main queue on a manual clock, fresh view-layer state per test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& queue = dispatch::MainQueue::shared();
        queue.bindToCurrentThread();
        queue.reset();
        clock_ = std::make_shared<dispatch::ManualClock>();
        queue.setClock(clock_);
        resetViewLayer();
    }

    void TearDown() override {
        auto& queue = dispatch::MainQueue::shared();
        queue.drain();
        resetViewLayer();
        queue.reset();
    }

    void advance(double seconds) { dispatch::MainQueue::shared().advance(seconds); }
    void drain() { dispatch::MainQueue::shared().drain(); }
    double now() const { return dispatch::MainQueue::shared().now(); }

private:
    std::shared_ptr<dispatch::ManualClock> clock_;
};

}  // namespace kartova::ui::test
