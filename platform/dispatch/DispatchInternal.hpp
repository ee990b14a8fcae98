#pragma once
// Shared by the queue implementations; not part of the module's interface.

#include "dispatch/DispatchQueue.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kartova::dispatch::detail {

/// Runs one task as `queue`'s: current() answers `queue` meanwhile, and an exception is logged
/// with the queue's label instead of unwinding the caller's loop.
void runTask(DispatchQueue* queue, const std::string& label, const Task& task) noexcept;

/// Names the calling thread (the kernel keeps 15 characters).
void setThreadName(const std::string& name);

/// A real-time wait length that condition variables accept: negative and NaN become zero,
/// huge values (and infinity) are capped at a day.
std::chrono::nanoseconds toWait(TimeInterval seconds);

/// Runs `task` on `queue` and waits for it; rethrows what the task threw. A task dropped
/// without running (queue reset) releases the caller.
void syncViaAsync(DispatchQueue& queue, const Task& task);

/// Fires callbacks after a real-time delay, from one background thread (background queues'
/// asyncAfter).
void scheduleAfter(TimeInterval delay, Task fire);

/// The shared concurrent pool: one FIFO per QoS level, higher levels first.
class WorkerPool {
public:
    static WorkerPool& shared();
    void submit(QoS qos, Task task);
    /// True once no task is queued or running; false after `timeout` seconds.
    bool waitUntilIdle(TimeInterval timeout);

private:
    WorkerPool();
    void work();
    bool idleLocked() const;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    std::deque<Task> levels_[5];
    int running_ = 0;
    std::vector<std::thread> threads_;
};

/// A serial queue with a thread of its own.
class SerialQueue final : public DispatchQueue, public std::enable_shared_from_this<SerialQueue> {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue() override;

    void async(Task task) override;
    void asyncAfter(TimeInterval delay, Task task) override;
    void sync(const Task& task) override;
    void asyncBarrier(Task task) override { async(std::move(task)); }
    bool isCurrent() const override;

    using DispatchQueue::async;
    using DispatchQueue::asyncAfter;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

/// A concurrent queue on the shared pool. Global queues skip barrier bookkeeping: they are
/// shared by everyone, so a barrier there is a plain async.
class ConcurrentQueue final : public DispatchQueue, public std::enable_shared_from_this<ConcurrentQueue> {
public:
    ConcurrentQueue(std::string label, QoS qos, bool global);
    ~ConcurrentQueue() override;

    void async(Task task) override;
    void asyncAfter(TimeInterval delay, Task task) override;
    void sync(const Task& task) override;
    void asyncBarrier(Task task) override;
    bool isCurrent() const override;

    using DispatchQueue::async;
    using DispatchQueue::asyncAfter;

private:
    struct Core;
    void submit(Task task, bool barrier);
    std::shared_ptr<Core> core_;
    bool global_;
};

}  // namespace kartova::dispatch::detail
