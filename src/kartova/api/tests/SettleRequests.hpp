#pragma once

#include "dispatch/DispatchQueue.hpp"
#include "net/TransfersInFlight.hpp"
#include "support/WallTime.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace kartova::apitest {

/// Lets the requests in flight reach their server, and their answers and the work those start
/// finish. The main queue is pumped (`drain`) between the waits: answers come back through it and
/// may start further requests.
inline void settleRequests(const std::function<std::size_t()>& drain) {
    for (int round = 0; round < 3; ++round) {
        drain();
        EXPECT_TRUE(net::waitUntilNoTransferInFlight(test::wallTime(10)));
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(test::wallTime(10)));
    }
    drain();
}

}  // namespace kartova::apitest
