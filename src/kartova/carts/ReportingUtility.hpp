#pragma once

#include "kartova/carts/UserFeedback.hpp"

namespace kartova {

/// Sends the user's feedback and problem reports to "report/regular" and keeps every message
/// that could not be sent (offline, or refused) in the user database until the network is
/// reachable again. Messages are never merged: each has its own generated id.
class ReportingUtility {
public:
    ReportingUtility() = delete;

    /// Follows the reachability flag and resends the waiting messages whenever it turns true
    /// (at once when it already is). The first call also puts back to waiting the messages whose
    /// answer never came in an earlier run; later calls change nothing.
    static void configure();
    /// Forgets the reachability producer and deletes every stored message; answers still to
    /// come write nothing back.
    static void clear();

    /// Sends now, or keeps the message for later when offline; the outcome is not reported.
    /// A new record gets its id here.
    static void send(UserFeedback feedback);
    static void send(UserReport report);

    /// The last reachability value seen (true before configure()).
    static bool isNetworkReachable();
};

}  // namespace kartova
