#include "dispatch/Clock.hpp"

#include <chrono>

namespace kartova::dispatch {

TimeInterval SystemClock::uptime() const {
    return std::chrono::duration<TimeInterval>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TimeInterval SystemClock::wallTime() const {
    return std::chrono::duration<TimeInterval>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(TimeInterval wallStart, TimeInterval uptimeStart)
    : uptime_(uptimeStart), wallOffset_(wallStart - uptimeStart) {}

TimeInterval ManualClock::uptime() const { return uptime_.load(); }

TimeInterval ManualClock::wallTime() const { return uptime_.load() + wallOffset_.load(); }

void ManualClock::advance(TimeInterval seconds) {
    if (!(seconds > 0)) return;  // also rejects NaN
    uptime_.fetch_add(seconds);
}

void ManualClock::advanceTo(TimeInterval uptime) {
    TimeInterval current = uptime_.load();
    // Only forward: a concurrent advance past `uptime` wins.
    while (uptime > current && !uptime_.compare_exchange_weak(current, uptime)) {
    }
}

void ManualClock::setWallTime(TimeInterval secondsSince1970) { wallOffset_.store(secondsSince1970 - uptime_.load()); }

}  // namespace kartova::dispatch
