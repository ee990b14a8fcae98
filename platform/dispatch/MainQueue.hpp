#pragma once

#include "dispatch/DispatchQueue.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kartova::dispatch {

/// The main queue: a FIFO run loop on the thread that runs it. Every UI object and most
/// managers live here. Delays, timers and display-link ticks read the queue's clock, so a test
/// that installs a ManualClock moves time with advance() instead of sleeping.
///
/// The main thread is the thread that called bindToCurrentThread(), or else the first thread
/// that pumps the queue (run, drain, runUntil, advance).
///
/// sync() from the main thread runs the task inline. sync() from another thread blocks that
/// thread until the main thread pumps the queue, so never call it while the main thread waits
/// on that other thread (group wait, semaphore, join): that is a deadlock by design.
class MainQueue final : public DispatchQueue {
public:
    static MainQueue& shared();

    void async(Task task) override;
    void asyncAfter(TimeInterval delay, Task task) override;
    void sync(const Task& task) override;
    void asyncBarrier(Task task) override;  // same as async
    bool isCurrent() const override;

    using DispatchQueue::async;
    using DispatchQueue::asyncAfter;

    void bindToCurrentThread();
    bool isMainThread() const;

    /// The clock delays and timers are measured on (SystemClock unless replaced).
    const Clock& clock() const;
    std::shared_ptr<Clock> clockPtr() const;
    /// Replaces the clock. Pending delays keep their due times in the new clock's uptime.
    void setClock(std::shared_ptr<Clock> clock);
    /// clock().uptime()
    TimeInterval now() const;

    // --- Host ---------------------------------------------------------------------------
    /// Runs tasks, delayed tasks and timers as they come due until stop() is called.
    void run();
    /// Makes run() return after the current task. Callable from any thread.
    void stop();

    // --- Tests --------------------------------------------------------------------------
    /// Runs every task that is ready now, and the tasks those post, until none is ready.
    /// Does not move the clock. Returns the number of tasks run.
    std::size_t drain();
    /// Drains, then keeps pumping (waiting in real time for tasks posted from other threads
    /// and, on the system clock, for delays and timers) until the predicate holds or
    /// `wallTimeout` real seconds pass. Returns the predicate's last value.
    bool runUntil(const std::function<bool()>& predicate, TimeInterval wallTimeout = 5.0);
    /// Needs a ManualClock (throws std::logic_error otherwise). Moves the clock forward by
    /// `seconds`, stopping at the due time of every delayed task, timer and display-link frame
    /// in order, running what is due there and draining. Ends drained at the final time.
    void advance(TimeInterval seconds);
    /// Drops every queued task, delayed task, timer and display link, removes turn observers
    /// and installs a SystemClock. For test isolation.
    void reset();

    // --- Run-loop observers -------------------------------------------------------------
    using ObserverId = std::uint64_t;
    /// Called on the main thread after each task and after each clock step of advance(); the
    /// view layer lays out dirty views and starts new animations there. Observers may post
    /// tasks; those run in the same drain.
    ObserverId addTurnObserver(std::function<void()> observer);
    void removeTurnObserver(ObserverId id);

    /// Implementation detail shared with Timer and DisplayLink.
    struct State;
    State& state() { return *state_; }

private:
    MainQueue();
    void notifyTurnObservers();
    std::unique_ptr<State> state_;
};

/// True on the main thread (see MainQueue).
bool isMainThread();

/// Runs `work` now when called on the main thread, else queues it on the main queue.
void runOnMain(std::function<void()> work);

}  // namespace kartova::dispatch
