#pragma once

#include "dispatch/DispatchQueue.hpp"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kartova::dispatch {

inline constexpr TimeInterval kWaitForever = std::numeric_limits<TimeInterval>::infinity();

/// Tracks a set of tasks; notify() runs once the count is back at zero. Waits use real time.
/// Waiting on the main thread for work that itself needs the main queue deadlocks.
class DispatchGroup {
public:
    DispatchGroup();
    void enter();
    void leave();  // more leaves than enters is a programming error (asserts)
    /// enter(), run the task on the queue, leave().
    void async(DispatchQueue& queue, Task task);
    /// Runs the task on the queue when the count reaches zero; at once if it is zero now.
    void notify(DispatchQueue& queue, Task task);
    /// True when the count reached zero within the timeout.
    bool wait(TimeInterval timeout = kWaitForever);

private:
    struct State;
    std::shared_ptr<State> state_;
};

/// A counting semaphore. wait() returns false on time-out.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0);
    void signal();
    bool wait(TimeInterval timeout = kWaitForever);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long value_;
};

/// A named thread with a cooperative cancelled flag: the body polls isCancelled().
/// The destructor cancels and joins.
class Thread {
public:
    using Body = std::function<void(Thread&)>;

    Thread(std::string name, Body body);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void start();
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }
    bool isExecuting() const { return executing_.load(); }
    bool isFinished() const { return finished_.load(); }
    /// Waits for the body to return. Joining from the thread itself is a no-op.
    void join();
    const std::string& name() const { return name_; }

    /// The Thread whose body runs on the calling thread, or nullptr.
    static Thread* current();

    /// Lets every thread of the usual priority go first from now on (the body's work no one is
    /// waiting for); there is no way back, the thread ends at that priority.
    static void runBehindOthers();
    /// The calling thread's niceness: how far behind the usual priority it runs (0 for the usual).
    static int behindOthers();

private:
    std::string name_;
    Body body_;
    std::thread thread_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
};

}  // namespace kartova::dispatch
