#pragma once

#include "dispatch/Clock.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace kartova::dispatch {

using Task = std::function<void()>;

/// Quality-of-service levels of the shared concurrent pool, highest first.
enum class QoS { userInteractive, userInitiated, defaultLevel, utility, background };

class MainQueue;
class DispatchWorkItem;

/// A queue of tasks: the main queue, a serial queue with its own thread, or a concurrent queue
/// on the shared pool. Queues are thread-safe; tasks run in FIFO order of submission
/// (concurrent queues start them in that order).
///
/// Lifetime: the main queue and the global queues live for the whole process. Queues made by
/// create() are shared_ptr-owned; destroying the last reference runs the tasks already queued
/// and then releases the queue's thread (never from inside one of its own tasks: that case
/// detaches instead of joining). Its asyncAfter tasks not yet due by then are dropped.
class DispatchQueue {
public:
    enum class Kind { serial, concurrent };

    virtual ~DispatchQueue() = default;
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    /// The main queue (see MainQueue.hpp).
    static MainQueue& main();
    /// A concurrent queue on the shared pool at the given level.
    static DispatchQueue& global(QoS qos = QoS::defaultLevel);
    /// A new private queue.
    static std::shared_ptr<DispatchQueue> create(std::string label, Kind kind = Kind::serial,
                                                 QoS qos = QoS::defaultLevel);
    /// The queue whose task is running on this thread; on the main thread outside any task, the
    /// main queue; else nullptr.
    static DispatchQueue* current();

    const std::string& label() const { return label_; }
    Kind kind() const { return kind_; }

    /// Queues the task; returns at once.
    virtual void async(Task task) = 0;
    /// Queues a cancellable work item; a cancelled item is skipped when its turn comes.
    void async(const std::shared_ptr<DispatchWorkItem>& item);
    /// Runs the task after `delay` seconds. The main queue measures the delay on its clock
    /// (so a ManualClock controls it); other queues use real time.
    virtual void asyncAfter(TimeInterval delay, Task task) = 0;
    void asyncAfter(TimeInterval delay, const std::shared_ptr<DispatchWorkItem>& item);
    /// Runs the task on this queue and waits for it. When the caller is already running on this
    /// queue the task runs inline instead of deadlocking (this holds for the main queue called
    /// from the main thread, and for a serial queue called from its own task).
    virtual void sync(const Task& task) = 0;
    /// On a concurrent queue: waits for the tasks submitted before it, runs alone, then lets
    /// later tasks start. On a serial queue, and on the shared global queues, it is a plain async.
    virtual void asyncBarrier(Task task) = 0;
    /// True when the calling thread is running a task of this queue (or, for the main queue,
    /// is the main thread).
    virtual bool isCurrent() const = 0;

protected:
    DispatchQueue(std::string label, Kind kind) : label_(std::move(label)), kind_(kind) {}

private:
    std::string label_;
    Kind kind_;
};

/// A task that can be cancelled before it runs. Cancelling a running item does not stop it;
/// the task may poll isCancelled().
class DispatchWorkItem {
public:
    explicit DispatchWorkItem(Task task) : task_(std::move(task)) {}

    static std::shared_ptr<DispatchWorkItem> make(Task task) {
        return std::make_shared<DispatchWorkItem>(std::move(task));
    }

    /// Runs the task now on the calling thread unless cancelled.
    void perform();
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    Task task_;
    std::atomic<bool> cancelled_{false};
};

/// Waits until the shared worker pool (behind the global and concurrent queues) has no task
/// queued or running, so a test can end only after the background work it started; false
/// after `timeout` seconds.
bool waitUntilBackgroundIdle(TimeInterval timeout);

}  // namespace kartova::dispatch
