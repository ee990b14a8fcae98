#pragma once

#include "dispatch/Clock.hpp"

namespace kartova::dispatch {

/// Waits until no private serial queue (made by DispatchQueue::create) has a task queued or
/// running: the work a screen hands to a queue of its own, which waitUntilBackgroundIdle (the
/// shared pool's) does not see. Tasks still waiting for their asyncAfter delay do not count.
/// False after `timeout` seconds.
bool waitUntilSerialQueuesIdle(TimeInterval timeout);

}  // namespace kartova::dispatch
