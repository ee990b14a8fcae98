#pragma once

#include <atomic>
#include <memory>

namespace kartova::dispatch {

/// Seconds, as the toolkit counts them.
using TimeInterval = double;

/// Where time comes from. The main queue reads one clock for its delays, timers and "now";
/// tests install a ManualClock and move time forward without sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    /// Monotonic seconds since an arbitrary origin (media time); never goes back.
    virtual TimeInterval uptime() const = 0;

    /// Seconds since 1970-01-01T00:00:00Z.
    virtual TimeInterval wallTime() const = 0;
};

/// The machine's clocks: steady_clock for uptime, system_clock for wall time.
class SystemClock final : public Clock {
public:
    TimeInterval uptime() const override;
    TimeInterval wallTime() const override;
};

/// A clock that moves only when told. Both readings advance together. Thread-safe.
class ManualClock final : public Clock {
public:
    /// Default wall start: 2026-01-01T00:00:00Z.
    static constexpr TimeInterval kDefaultWallStart = 1767225600.0;

    explicit ManualClock(TimeInterval wallStart = kDefaultWallStart, TimeInterval uptimeStart = 1000.0);

    TimeInterval uptime() const override;
    TimeInterval wallTime() const override;

    /// Moves both readings forward; negative values are ignored.
    void advance(TimeInterval seconds);
    /// Moves both readings forward so uptime() reads exactly `uptime`; earlier values are
    /// ignored. The main queue steps to due times with it, free of rounding drift.
    void advanceTo(TimeInterval uptime);
    /// Jumps the wall reading only (the user changed the device time); uptime is untouched.
    void setWallTime(TimeInterval secondsSince1970);

private:
    std::atomic<TimeInterval> uptime_;
    std::atomic<TimeInterval> wallOffset_;  // wallTime = uptime + wallOffset
};

}  // namespace kartova::dispatch
