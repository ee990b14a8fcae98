#include "dispatch/Sync.hpp"

#include "dispatch/DispatchInternal.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace kartova::dispatch {

namespace {

thread_local Thread* tlsCurrentThread = nullptr;

// Waits on `cv` until `ready` holds; a non-finite timeout waits for good.
template <typename Predicate>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimeInterval timeout, Predicate ready) {
    if (std::isinf(timeout) && timeout > 0) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, detail::toWait(timeout), ready);
}

}  // namespace

// --- DispatchGroup --------------------------------------------------------------------------

struct DispatchGroup::State {
    std::mutex mutex;
    std::condition_variable zero;
    long count = 0;
    std::vector<std::pair<DispatchQueue*, Task>> notifications;

    void leave() {
        std::vector<std::pair<DispatchQueue*, Task>> due;
        {
            std::lock_guard lock(mutex);
            assert(count > 0 && "DispatchGroup::leave without a matching enter");
            if (count <= 0) return;
            if (--count > 0) return;
            due.swap(notifications);
        }
        zero.notify_all();
        for (auto& [queue, task] : due) queue->async(std::move(task));
    }
};

DispatchGroup::DispatchGroup() : state_(std::make_shared<State>()) {}

void DispatchGroup::enter() {
    std::lock_guard lock(state_->mutex);
    ++state_->count;
}

void DispatchGroup::leave() {
    // A waiter may destroy the group once the count hits zero; keep the state alive meanwhile.
    auto state = state_;
    state->leave();
}

void DispatchGroup::async(DispatchQueue& queue, Task task) {
    // Leaves when the task has run, or when the queue drops it unrun (a reset), so a waiter
    // is never stranded.
    struct Leaver {
        std::shared_ptr<State> state;
        ~Leaver() { state->leave(); }
    };
    enter();
    queue.async([leaver = std::make_shared<Leaver>(state_), task = std::move(task)] { task(); });
}

void DispatchGroup::notify(DispatchQueue& queue, Task task) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->count > 0) {
            state_->notifications.emplace_back(&queue, std::move(task));
            return;
        }
    }
    queue.async(std::move(task));
}

bool DispatchGroup::wait(TimeInterval timeout) {
    std::unique_lock lock(state_->mutex);
    return waitFor(state_->zero, lock, timeout, [this] { return state_->count == 0; });
}

// --- DispatchSemaphore ----------------------------------------------------------------------

DispatchSemaphore::DispatchSemaphore(long value) : value_(value) {}

void DispatchSemaphore::signal() {
    // Notify under the lock: a woken waiter may destroy the semaphore as soon as it returns.
    std::lock_guard lock(mutex_);
    ++value_;
    cv_.notify_one();
}

bool DispatchSemaphore::wait(TimeInterval timeout) {
    std::unique_lock lock(mutex_);
    if (!waitFor(cv_, lock, timeout, [this] { return value_ > 0; })) return false;
    --value_;
    return true;
}

// --- Thread ---------------------------------------------------------------------------------

Thread::Thread(std::string name, Body body) : name_(std::move(name)), body_(std::move(body)) {}

Thread::~Thread() {
    cancel();
    if (tlsCurrentThread == this) {
        tlsCurrentThread = nullptr;  // tells the thread not to touch us after the body
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void Thread::start() {
    if (thread_.joinable() || executing_.load() || finished_.load()) return;
    executing_.store(true);
    thread_ = std::thread([this] {
        tlsCurrentThread = this;
        detail::setThreadName(name_);
        try {
            if (body_) body_(*this);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "dispatch: thread '%s' threw: %s\n", name_.c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "dispatch: thread '%s' threw a non-standard exception\n", name_.c_str());
        }
        if (tlsCurrentThread != this) return;  // the body destroyed this Thread
        tlsCurrentThread = nullptr;
        executing_.store(false);
        finished_.store(true);
    });
}

void Thread::join() {
    // Checked through the thread-local: the body may call this before start() has stored thread_.
    if (tlsCurrentThread != this && thread_.joinable()) thread_.join();
}

Thread* Thread::current() { return tlsCurrentThread; }

namespace {
// The usual priority's weight is about 70 times this one's: a thread waited for gets nearly
// the whole core when both share it.
constexpr int kBehindOthers = 19;
}  // namespace

void Thread::runBehindOthers() {
    // The calling thread only (Linux keeps a priority per thread).
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBehindOthers);
}

int Thread::behindOthers() {
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    return errno == 0 ? value : 0;
}

}  // namespace kartova::dispatch
