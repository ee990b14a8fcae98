#pragma once

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "net/TransfersInFlight.hpp"
#include "support/WallTime.hpp"

#include <chrono>
#include <functional>

namespace kartova::apitest {

/// Pumps the main queue until the predicate holds. `wallTimeout` real seconds (stretched by
/// wallTime()) bound the wait only while no request of any session is in flight: an answer a
/// loaded machine's loopback server is still bringing is waited for, however long it takes, and
/// only a predicate that nothing on its way can make true runs out of time.
inline bool runUntilAnswered(dispatch::MainQueue& queue, const std::function<bool()>& predicate,
                             dispatch::TimeInterval wallTimeout) {
    const std::chrono::duration<double> ceiling(test::wallTime(wallTimeout));
    std::chrono::duration<double> idle{0};
    for (;;) {
        const auto before = std::chrono::steady_clock::now();
        if (queue.runUntil(predicate, 0.02)) return true;
        if (!net::waitUntilNoTransferInFlight(0)) continue;
        idle += std::chrono::steady_clock::now() - before;
        if (idle >= ceiling) return false;
    }
}

}  // namespace kartova::apitest
