#include "dispatch/DispatchInternal.hpp"
#include "dispatch/MainQueue.hpp"

#include <pthread.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <future>

namespace kartova::dispatch {

namespace {

thread_local DispatchQueue* tlsCurrentQueue = nullptr;

/// The background queues' delay line: one thread sleeping until the earliest due time.
class AfterScheduler {
public:
    static AfterScheduler& shared() {
        // Deliberately never destroyed: tasks may still arrive while the process exits.
        static auto* scheduler = new AfterScheduler;
        return *scheduler;
    }

    void schedule(TimeInterval delay, Task fire) {
        const auto due = std::chrono::steady_clock::now() + detail::toWait(delay);
        {
            std::lock_guard lock(mutex_);
            pending_.emplace(due, std::move(fire));
        }
        cv_.notify_one();
    }

private:
    AfterScheduler() : thread_([this] { loop(); }) {}

    void loop() {
        detail::setThreadName("kartova.after");
        std::unique_lock lock(mutex_);
        for (;;) {
            if (pending_.empty()) {
                cv_.wait(lock);
                continue;
            }
            const auto due = pending_.begin()->first;
            if (std::chrono::steady_clock::now() < due) {
                cv_.wait_until(lock, due);
                continue;
            }
            Task fire = std::move(pending_.begin()->second);
            pending_.erase(pending_.begin());
            lock.unlock();
            detail::runTask(nullptr, "kartova.after", fire);
            fire = nullptr;  // release captures outside the lock
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::multimap<std::chrono::steady_clock::time_point, Task> pending_;  // equal keys keep FIFO
    std::thread thread_;
};

}  // namespace

namespace detail {

void runTask(DispatchQueue* queue, const std::string& label, const Task& task) noexcept {
    DispatchQueue* previous = tlsCurrentQueue;
    tlsCurrentQueue = queue;
    try {
        task();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dispatch: task on queue '%s' threw: %s\n", label.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "dispatch: task on queue '%s' threw a non-standard exception\n", label.c_str());
    }
    tlsCurrentQueue = previous;
}

void setThreadName(const std::string& name) {
    ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
}

std::chrono::nanoseconds toWait(TimeInterval seconds) {
    constexpr TimeInterval kCap = 24 * 3600.0;
    if (!(seconds > 0)) return std::chrono::nanoseconds(0);
    if (seconds > kCap) seconds = kCap;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
}

void syncViaAsync(DispatchQueue& queue, const Task& task) {
    auto promise = std::make_shared<std::promise<void>>();
    auto done = promise->get_future();
    queue.async([promise, &task] {
        try {
            task();
            promise->set_value();
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    try {
        done.get();
    } catch (const std::future_error& e) {
        if (e.code() != std::future_errc::broken_promise) throw;
        // The queue dropped the task unrun (reset); nothing more to wait for.
    }
}

void scheduleAfter(TimeInterval delay, Task fire) { AfterScheduler::shared().schedule(delay, std::move(fire)); }

}  // namespace detail

void DispatchWorkItem::perform() {
    if (!isCancelled() && task_) task_();
}

void DispatchQueue::async(const std::shared_ptr<DispatchWorkItem>& item) {
    async([item] { item->perform(); });
}

void DispatchQueue::asyncAfter(TimeInterval delay, const std::shared_ptr<DispatchWorkItem>& item) {
    asyncAfter(delay, [item] { item->perform(); });
}

MainQueue& DispatchQueue::main() { return MainQueue::shared(); }

DispatchQueue& DispatchQueue::global(QoS qos) {
    // Never destroyed, like the pool they run on.
    static auto* queues = new detail::ConcurrentQueue[5]{
        {"kartova.global.userInteractive", QoS::userInteractive, true},
        {"kartova.global.userInitiated", QoS::userInitiated, true},
        {"kartova.global.default", QoS::defaultLevel, true},
        {"kartova.global.utility", QoS::utility, true},
        {"kartova.global.background", QoS::background, true},
    };
    return queues[static_cast<int>(qos)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::create(std::string label, Kind kind, QoS qos) {
    if (kind == Kind::serial) return std::make_shared<detail::SerialQueue>(std::move(label));
    return std::make_shared<detail::ConcurrentQueue>(std::move(label), qos, false);
}

DispatchQueue* DispatchQueue::current() {
    if (tlsCurrentQueue != nullptr) return tlsCurrentQueue;
    auto& main = MainQueue::shared();
    return main.isMainThread() ? &main : nullptr;
}

}  // namespace kartova::dispatch
