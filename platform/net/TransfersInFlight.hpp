#pragma once

#include "dispatch/Clock.hpp"

#include <functional>

namespace kartova::net {

/// Waits until no session of the process has a task in flight: every task made so far has had
/// its completion handed to the main queue (not necessarily run there) or run on any other
/// queue, so that what such a completion does with the answer (storing it, handing it on to the
/// main queue) is done too. For a drawing that must show what a loopback answer brings, such as
/// a picture. Probes are not counted. Never on a session's own callback thread, nor from a
/// completion it would wait for; false after `timeout` real seconds.
bool waitUntilNoTransferInFlight(dispatch::TimeInterval timeout);

struct Request;

/// The same, counting only the tasks whose original request `counted` accepts: an answer the
/// caller knows is held back on purpose is not waited for.
bool waitUntilNoTransferInFlight(dispatch::TimeInterval timeout, const std::function<bool(const Request&)>& counted);

}  // namespace kartova::net
