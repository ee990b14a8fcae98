#pragma once

#include "dispatch/Clock.hpp"

#include <functional>
#include <memory>

namespace kartova::dispatch {

/// A timer on the main queue, measured on the main queue's clock.
///
/// The queue keeps a valid timer alive, so it fires even when the caller drops its pointer,
/// until invalidate() (as the toolkit's scheduled timers do). A repeating timer fires at
/// start + k * interval; when the queue is late it fires once and skips the missed ticks.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    /// Creates and schedules a timer; the first fire is `interval` seconds from now.
    static std::shared_ptr<Timer> scheduled(TimeInterval interval, bool repeats, Block block);

    /// Stops it for good. Safe from inside the block and from any thread.
    void invalidate();
    bool isValid() const;
    /// Runs the block now. A one-shot timer is then invalidated; a repeating one keeps its
    /// schedule.
    void fire();

    TimeInterval interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    /// Main-clock uptime of the next fire.
    TimeInterval fireDate() const;

    ~Timer();
    struct Impl;

private:
    Timer(TimeInterval interval, bool repeats, Block block);
    TimeInterval interval_;
    bool repeats_;
    std::shared_ptr<Impl> impl_;
};

/// A 60 Hz frame callback on the main queue, ticking on the main clock at frame boundaries
/// (multiples of 1/60 s of uptime). The queue keeps a running link alive until invalidate() or
/// setPaused(true). When the queue is late it ticks once, at the latest boundary passed.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    static constexpr TimeInterval kFrameDuration = 1.0 / 60.0;
    using Callback = std::function<void(DisplayLink&)>;

    /// Creates a running display link; the first tick comes at the next frame boundary.
    static std::shared_ptr<DisplayLink> create(Callback callback);

    void invalidate();
    bool isValid() const;
    void setPaused(bool paused);
    bool isPaused() const;

    /// Main-clock time of the frame being delivered, and of the next one.
    TimeInterval timestamp() const;
    TimeInterval targetTimestamp() const;
    TimeInterval duration() const { return kFrameDuration; }

    ~DisplayLink();
    struct Impl;

private:
    explicit DisplayLink(Callback callback);
    std::shared_ptr<Impl> impl_;
};

}  // namespace kartova::dispatch
