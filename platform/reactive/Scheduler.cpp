#include "reactive/Scheduler.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace kartova::rx {

namespace {

/// An action waiting in a queue. Cancelling it, running it, or the queue dropping its task
/// (MainQueue::reset) releases the closure at once, so a cancelled long delay holds nothing.
class PendingAction final : public Disposable {
public:
    explicit PendingAction(std::function<void()> action) : action_(std::move(action)) {}

    void run() {
        auto action = take();
        if (action) action();
    }
    void dispose() override { take(); }
    bool isDisposed() const override {
        std::lock_guard lock(mutex_);
        return !action_;
    }

private:
    std::function<void()> take() {
        std::function<void()> action;
        std::lock_guard lock(mutex_);
        action.swap(action_);
        return action;
    }

    mutable std::mutex mutex_;
    std::function<void()> action_;
};

/// Owned by the queued task alone: when the queue destroys the task without running it, the
/// action is released with it.
struct TaskHandle {
    std::shared_ptr<PendingAction> action;
    std::function<void()> onDone;
    ~TaskHandle() {
        action->dispose();
        if (onDone) onDone();
    }
};

dispatch::Task makeTask(const std::shared_ptr<PendingAction>& action, std::function<void()> onDone = {}) {
    auto handle = std::make_shared<TaskHandle>();
    handle->action = action;
    handle->onDone = std::move(onDone);
    return [handle] { handle->action->run(); };
}

TimeInterval steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct RepeatingState {
    Scheduler* scheduler;  // the caller keeps the scheduler alive while the ticks run
    TimeInterval start;
    TimeInterval interval;
    std::int64_t fired = 0;
    std::function<void()> action;
    std::weak_ptr<SerialDisposable> serial;
};

void scheduleTick(const std::shared_ptr<RepeatingState>& state) {
    auto serial = state->serial.lock();
    if (!serial || serial->isDisposed()) return;
    // The next tick is the first one due after both the last fired tick and now.
    const auto elapsed = std::floor((state->scheduler->now() - state->start) / state->interval);
    const auto next = std::max<std::int64_t>(state->fired + 1, static_cast<std::int64_t>(elapsed) + 1);
    const auto due = state->start + static_cast<TimeInterval>(next) * state->interval;
    serial->setInner(state->scheduler->scheduleAfter(
        std::max(0.0, due - state->scheduler->now()), [state, next] {
            state->fired = next;
            state->action();
            scheduleTick(state);
        }));
}

}  // namespace

DisposablePtr Scheduler::scheduleRepeating(TimeInterval interval, std::function<void()> action) {
    auto serial = SerialDisposable::make();
    auto state = std::make_shared<RepeatingState>(
        RepeatingState{this, now(), std::max(interval, 1e-6), 0, std::move(action), serial});
    scheduleTick(state);
    // Only the pending tick owns the state; disposing (or dropping) the serial releases it.
    return serial;
}

// --- ImmediateScheduler ------------------------------------------------------------------

std::shared_ptr<ImmediateScheduler> ImmediateScheduler::shared() {
    static const auto instance = std::make_shared<ImmediateScheduler>();
    return instance;
}

DisposablePtr ImmediateScheduler::schedule(std::function<void()> action) {
    if (action) action();
    return ActionDisposable::make();
}

DisposablePtr ImmediateScheduler::scheduleAfter(TimeInterval delay, std::function<void()> action) {
    if (delay > 0) throw std::logic_error("ImmediateScheduler cannot delay an action");
    return schedule(std::move(action));
}

TimeInterval ImmediateScheduler::now() const { return steadyNow(); }

// --- QueueScheduler ----------------------------------------------------------------------

QueueScheduler::QueueScheduler(std::shared_ptr<dispatch::DispatchQueue> queue)
    : queue_(std::move(queue)), isMain_(queue_.get() == &dispatch::DispatchQueue::main()) {}

QueueScheduler::QueueScheduler(dispatch::DispatchQueue& queue)
    : QueueScheduler(std::shared_ptr<dispatch::DispatchQueue>(&queue, [](dispatch::DispatchQueue*) {})) {}

std::shared_ptr<QueueScheduler> QueueScheduler::main() {
    static const auto instance = std::make_shared<QueueScheduler>(dispatch::DispatchQueue::main());
    return instance;
}

DisposablePtr QueueScheduler::schedule(std::function<void()> action) {
    auto pending = std::make_shared<PendingAction>(std::move(action));
    queue_->async(makeTask(pending));
    return pending;
}

DisposablePtr QueueScheduler::scheduleAfter(TimeInterval delay, std::function<void()> action) {
    auto pending = std::make_shared<PendingAction>(std::move(action));
    queue_->asyncAfter(std::max(0.0, delay), makeTask(pending));
    return pending;
}

TimeInterval QueueScheduler::now() const {
    return isMain_ ? dispatch::DispatchQueue::main().now() : steadyNow();
}

// --- UIScheduler -------------------------------------------------------------------------

namespace {
// Actions UIScheduler has queued on the main queue that have not run (or been dropped) yet.
std::atomic<std::int64_t> uiQueued{0};
}  // namespace

std::shared_ptr<UIScheduler> UIScheduler::shared() {
    static const auto instance = std::make_shared<UIScheduler>();
    return instance;
}

DisposablePtr UIScheduler::schedule(std::function<void()> action) {
    // Counting ourselves first means a concurrent schedule from another thread cannot slip in
    // between the check and the inline run.
    if (uiQueued.fetch_add(1) == 0 && dispatch::isMainThread()) {
        struct Release {
            ~Release() { uiQueued.fetch_sub(1); }
        } release;
        if (action) action();
        return ActionDisposable::make();
    }
    auto pending = std::make_shared<PendingAction>(std::move(action));
    dispatch::DispatchQueue::main().async(makeTask(pending, [] { uiQueued.fetch_sub(1); }));
    return pending;
}

DisposablePtr UIScheduler::scheduleAfter(TimeInterval delay, std::function<void()> action) {
    return QueueScheduler::main()->scheduleAfter(delay, std::move(action));
}

TimeInterval UIScheduler::now() const { return dispatch::DispatchQueue::main().now(); }

}  // namespace kartova::rx
