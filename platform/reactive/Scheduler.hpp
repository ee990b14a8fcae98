#pragma once

#include "dispatch/Clock.hpp"
#include "reactive/Disposable.hpp"

#include <functional>
#include <memory>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::rx {

using dispatch::TimeInterval;

/// Where and when actions run. Every schedule call returns a disposable that cancels the action
/// if it has not started yet and releases what the action captured.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    virtual DisposablePtr schedule(std::function<void()> action) = 0;
    virtual DisposablePtr scheduleAfter(TimeInterval delay, std::function<void()> action) = 0;
    /// The scheduler's time in seconds (monotonic); delays are measured on it.
    virtual TimeInterval now() const = 0;

    /// Runs `action` every `interval` seconds, the first time one interval from now, until the
    /// result is disposed or released (keep it). The scheduler must outlive the ticks. Ticks are due at start + k * interval; a late tick does not make the
    /// next one come sooner, and ticks missed while late are skipped.
    DisposablePtr scheduleRepeating(TimeInterval interval, std::function<void()> action);
};

using SchedulerPtr = std::shared_ptr<Scheduler>;

/// Runs actions at once on the calling thread. It cannot wait: a positive delay is a programming
/// error (std::logic_error); use a QueueScheduler for delays and timers.
class ImmediateScheduler final : public Scheduler {
public:
    static std::shared_ptr<ImmediateScheduler> shared();

    DisposablePtr schedule(std::function<void()> action) override;
    DisposablePtr scheduleAfter(TimeInterval delay, std::function<void()> action) override;
    TimeInterval now() const override;
};

/// Runs actions as tasks of a dispatch queue, always asynchronously (even when called from that
/// queue). On the main queue, delays and now() follow the main queue's clock, so a ManualClock
/// and MainQueue::advance() drive them in tests; other queues measure real time.
class QueueScheduler final : public Scheduler {
public:
    /// Keeps the queue alive as long as the scheduler.
    explicit QueueScheduler(std::shared_ptr<dispatch::DispatchQueue> queue);
    /// For queues that outlive the scheduler (the main queue, the global queues).
    explicit QueueScheduler(dispatch::DispatchQueue& queue);

    /// The main queue.
    static std::shared_ptr<QueueScheduler> main();

    dispatch::DispatchQueue& queue() const { return *queue_; }

    DisposablePtr schedule(std::function<void()> action) override;
    DisposablePtr scheduleAfter(TimeInterval delay, std::function<void()> action) override;
    TimeInterval now() const override;

private:
    std::shared_ptr<dispatch::DispatchQueue> queue_;
    bool isMain_;
};

/// The main queue, without a needless hop: schedule() runs the action inline when called on the
/// main thread while no action this scheduler queued earlier is still waiting (so its actions
/// keep their order); otherwise it queues the action on the main queue. Delayed actions always
/// go through the main queue on its clock.
class UIScheduler final : public Scheduler {
public:
    static std::shared_ptr<UIScheduler> shared();

    DisposablePtr schedule(std::function<void()> action) override;
    DisposablePtr scheduleAfter(TimeInterval delay, std::function<void()> action) override;
    TimeInterval now() const override;
};

}  // namespace kartova::rx
