#include "dispatch/DispatchInternal.hpp"

#include <algorithm>

namespace kartova::dispatch::detail {

// --- WorkerPool -----------------------------------------------------------------------------

WorkerPool& WorkerPool::shared() {
    // Never destroyed: its threads may still be running tasks while the process exits.
    static auto* pool = new WorkerPool;
    return *pool;
}

WorkerPool::WorkerPool() {
    // At least four, so a few tasks blocking on each other cannot starve a small machine.
    const unsigned count = std::max(4u, std::thread::hardware_concurrency());
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

void WorkerPool::submit(QoS qos, Task task) {
    {
        std::lock_guard lock(mutex_);
        levels_[static_cast<int>(qos)].push_back(std::move(task));
    }
    cv_.notify_one();
}

void WorkerPool::work() {
    setThreadName("kartova.pool");
    std::unique_lock lock(mutex_);
    for (;;) {
        auto* level = std::find_if(std::begin(levels_), std::end(levels_), [](const auto& l) { return !l.empty(); });
        if (level == std::end(levels_)) {
            cv_.wait(lock);
            continue;
        }
        Task task = std::move(level->front());
        level->pop_front();
        ++running_;
        lock.unlock();
        task();  // built by ConcurrentQueue: runs through runTask, never throws
        task = nullptr;
        lock.lock();
        --running_;
        if (idleLocked()) idle_.notify_all();
    }
}

bool WorkerPool::idleLocked() const {
    return running_ == 0 && std::all_of(std::begin(levels_), std::end(levels_), [](const auto& l) { return l.empty(); });
}

bool WorkerPool::waitUntilIdle(TimeInterval timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, toWait(timeout), [this] { return idleLocked(); });
}

// --- ConcurrentQueue ------------------------------------------------------------------------

struct ConcurrentQueue::Core {
    struct Item {
        Task task;
        bool barrier;
    };

    std::string label;
    QoS qos;
    std::atomic<DispatchQueue*> owner{nullptr};

    std::mutex mutex;
    std::condition_variable idle;
    std::deque<Item> pending;  // not yet handed to the pool
    int running = 0;
    bool barrierRunning = false;

    bool isIdle() const { return pending.empty() && running == 0 && !barrierRunning; }

    // Takes from `pending` what may start now: plain tasks until a barrier, and a barrier
    // only once nothing else runs. Called with the mutex held.
    static std::vector<Task> startable(const std::shared_ptr<Core>& core) {
        std::vector<Task> starts;
        while (!core->pending.empty() && !core->barrierRunning) {
            Item& front = core->pending.front();
            const bool barrier = front.barrier;
            if (barrier) {
                if (core->running > 0) break;
                core->barrierRunning = true;
            } else {
                ++core->running;
            }
            starts.push_back([core, task = std::move(front.task), barrier]() mutable {
                runTask(core->owner.load(), core->label, task);
                task = nullptr;
                finished(core, barrier);
            });
            core->pending.pop_front();
        }
        return starts;
    }

    static void finished(const std::shared_ptr<Core>& core, bool barrier) {
        std::vector<Task> starts;
        bool nowIdle = false;
        {
            std::lock_guard lock(core->mutex);
            if (barrier) {
                core->barrierRunning = false;
            } else {
                --core->running;
            }
            starts = startable(core);
            nowIdle = core->isIdle();
        }
        if (nowIdle) core->idle.notify_all();
        for (auto& start : starts) WorkerPool::shared().submit(core->qos, std::move(start));
    }
};

ConcurrentQueue::ConcurrentQueue(std::string label, QoS qos, bool global)
    : DispatchQueue(std::move(label), Kind::concurrent), core_(std::make_shared<Core>()), global_(global) {
    core_->label = this->label();
    core_->qos = qos;
    core_->owner.store(this);
}

ConcurrentQueue::~ConcurrentQueue() {
    if (isCurrent()) {
        // Dropped by one of our own tasks: the queued tasks still hold the core and finish.
        core_->owner.store(nullptr);
        return;
    }
    std::unique_lock lock(core_->mutex);
    core_->idle.wait(lock, [this] { return core_->isIdle(); });
}

void ConcurrentQueue::submit(Task task, bool barrier) {
    if (global_) {
        WorkerPool::shared().submit(core_->qos, [core = core_, task = std::move(task)] {
            runTask(core->owner.load(), core->label, task);
        });
        return;
    }
    std::vector<Task> starts;
    {
        std::lock_guard lock(core_->mutex);
        core_->pending.push_back({std::move(task), barrier});
        starts = Core::startable(core_);
    }
    for (auto& start : starts) WorkerPool::shared().submit(core_->qos, std::move(start));
}

void ConcurrentQueue::async(Task task) { submit(std::move(task), false); }

void ConcurrentQueue::asyncBarrier(Task task) { submit(std::move(task), !global_); }

void ConcurrentQueue::asyncAfter(TimeInterval delay, Task task) {
    if (global_) {
        scheduleAfter(delay, [this, task = std::move(task)]() mutable { async(std::move(task)); });
        return;
    }
    scheduleAfter(delay, [weak = weak_from_this(), task = std::move(task)]() mutable {
        if (auto queue = weak.lock()) queue->async(std::move(task));
    });
}

void ConcurrentQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    syncViaAsync(*this, task);
}

bool ConcurrentQueue::isCurrent() const { return DispatchQueue::current() == this; }

}  // namespace kartova::dispatch::detail

namespace kartova::dispatch {

bool waitUntilBackgroundIdle(TimeInterval timeout) { return detail::WorkerPool::shared().waitUntilIdle(timeout); }

}  // namespace kartova::dispatch
