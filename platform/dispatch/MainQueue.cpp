#include "dispatch/MainQueue.hpp"

#include "dispatch/DispatchInternal.hpp"
#include "dispatch/MainQueueState.hpp"
#include "dispatch/MainThreadAssert.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kartova::dispatch {

namespace {

// How often runUntil re-checks its predicate while nothing is posted: the predicate may read
// state that other threads change without posting to the main queue.
constexpr auto kRunUntilPollSlice = std::chrono::milliseconds(5);

bool isManual(const Clock& clock) { return dynamic_cast<const ManualClock*>(&clock) != nullptr; }

void bindIfUnbound(MainQueue::State& state) {
    std::thread::id unbound{};
    state.mainThread.compare_exchange_strong(unbound, std::this_thread::get_id());
}

}  // namespace

MainQueue& MainQueue::shared() {
    // Never destroyed: background threads may still post to it while the process exits.
    static auto* queue = new MainQueue;
    return *queue;
}

MainQueue::MainQueue() : DispatchQueue("main", Kind::serial), state_(std::make_unique<State>()) {
    state_->clock = std::make_shared<SystemClock>();
}

void MainQueue::async(Task task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->ready.push_back(std::move(task));
    }
    state_->wake.notify_one();
}

void MainQueue::asyncAfter(TimeInterval delay, Task task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->scheduleLocked(state_->nowLocked() + std::max(0.0, delay), std::move(task));
    }
    state_->wake.notify_one();
}

void MainQueue::sync(const Task& task) {
    if (isMainThread()) {
        task();
        return;
    }
    detail::syncViaAsync(*this, task);
}

void MainQueue::asyncBarrier(Task task) { async(std::move(task)); }

bool MainQueue::isCurrent() const { return isMainThread(); }

void MainQueue::bindToCurrentThread() { state_->mainThread.store(std::this_thread::get_id()); }

bool MainQueue::isMainThread() const { return state_->mainThread.load() == std::this_thread::get_id(); }

const Clock& MainQueue::clock() const {
    std::lock_guard lock(state_->mutex);
    return *state_->clock;
}

std::shared_ptr<Clock> MainQueue::clockPtr() const {
    std::lock_guard lock(state_->mutex);
    return state_->clock;
}

void MainQueue::setClock(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    {
        std::lock_guard lock(state_->mutex);
        state_->clock.swap(clock);
    }
    state_->wake.notify_one();
    // The old clock is released here, outside the lock.
}

TimeInterval MainQueue::now() const {
    std::lock_guard lock(state_->mutex);
    return state_->nowLocked();
}

void MainQueue::run() {
    bindIfUnbound(*state_);
    std::unique_lock lock(state_->mutex);
    for (;;) {
        if (state_->stopRequested) {
            state_->stopRequested = false;
            return;
        }
        state_->promoteDueLocked();
        if (!state_->ready.empty()) {
            Task task = std::move(state_->ready.front());
            state_->ready.pop_front();
            lock.unlock();
            detail::runTask(this, label(), task);
            task = nullptr;
            notifyTurnObservers();
            lock.lock();
            continue;
        }
        // A manual clock only moves through advance(), so only a new task can wake us.
        if (state_->delayed.empty() || isManual(*state_->clock)) {
            state_->wake.wait(lock);
        } else {
            state_->wake.wait_for(lock, detail::toWait(state_->delayed.begin()->first.first - state_->nowLocked()));
        }
    }
}

void MainQueue::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopRequested = true;
    }
    state_->wake.notify_one();
}

std::size_t MainQueue::drain() {
    bindIfUnbound(*state_);
    std::size_t count = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(state_->mutex);
            state_->promoteDueLocked();
            if (state_->ready.empty()) break;
            task = std::move(state_->ready.front());
            state_->ready.pop_front();
        }
        detail::runTask(this, label(), task);
        task = nullptr;
        ++count;
        notifyTurnObservers();
    }
    return count;
}

bool MainQueue::runUntil(const std::function<bool()>& predicate, TimeInterval wallTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + detail::toWait(wallTimeout);
    for (;;) {
        drain();
        if (predicate()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::unique_lock lock(state_->mutex);
        state_->wake.wait_until(lock, std::min(deadline, now + kRunUntilPollSlice),
                                [this] { return !state_->ready.empty(); });
    }
}

void MainQueue::advance(TimeInterval seconds) {
    auto manual = std::dynamic_pointer_cast<ManualClock>(clockPtr());
    if (!manual) throw std::logic_error("MainQueue::advance needs a ManualClock");
    bindIfUnbound(*state_);
    drain();
    const TimeInterval target = manual->uptime() + std::max(0.0, seconds);
    for (;;) {
        TimeInterval due = 0;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->delayed.empty()) break;
            due = state_->delayed.begin()->first.first;
        }
        if (due > target) break;
        if (due > manual->uptime()) {
            manual->advanceTo(due);
            notifyTurnObservers();
        }
        drain();
    }
    if (target > manual->uptime()) {
        manual->advanceTo(target);
        notifyTurnObservers();
    }
    drain();
}

void MainQueue::reset() {
    // Dropped tasks are destroyed outside the lock: their captures may post to this queue.
    // What such destructors post is dropped in the next round.
    for (int round = 0; round < 8; ++round) {
        std::deque<Task> ready;
        std::map<State::Key, Task> delayed;
        std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
        std::shared_ptr<const State::Observers> observers = std::make_shared<State::Observers>();
        {
            std::lock_guard lock(state_->mutex);
            ready.swap(state_->ready);
            delayed.swap(state_->delayed);
            state_->clock.swap(clock);
            state_->observers.swap(observers);
            state_->stopRequested = false;
            ++state_->generation;
        }
        for (const auto& observer : *observers) observer->removed.store(true);
        if (ready.empty() && delayed.empty()) break;
    }
}

MainQueue::ObserverId MainQueue::addTurnObserver(std::function<void()> observer) {
    auto entry = std::make_shared<State::Observer>();
    entry->callback = std::move(observer);
    std::lock_guard lock(state_->mutex);
    entry->id = state_->nextObserverId++;
    auto next = std::make_shared<State::Observers>(*state_->observers);
    next->push_back(std::move(entry));
    state_->observers = std::move(next);
    return state_->observers->back()->id;
}

void MainQueue::removeTurnObserver(ObserverId id) {
    std::shared_ptr<const State::Observers> previous;
    std::lock_guard lock(state_->mutex);
    auto next = std::make_shared<State::Observers>();
    next->reserve(state_->observers->size());
    for (const auto& entry : *state_->observers) {
        if (entry->id == id) {
            entry->removed.store(true);  // a walk in progress skips it from now on
        } else {
            next->push_back(entry);
        }
    }
    previous = std::exchange(state_->observers, std::move(next));
}

void MainQueue::notifyTurnObservers() {
    std::shared_ptr<const State::Observers> observers;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->observers->empty()) return;
        observers = state_->observers;
    }
    for (const auto& entry : *observers) {
        if (!entry->removed.load()) detail::runTask(this, label(), entry->callback);
    }
}

bool isMainThread() { return MainQueue::shared().isMainThread(); }

void runOnMain(std::function<void()> work) {
    if (isMainThread()) {
        work();
    } else {
        MainQueue::shared().async(std::move(work));
    }
}

namespace detail {

void assertMainThread(const char* file, int line, const char* function) {
    auto& state = MainQueue::shared().state();
    const auto main = state.mainThread.load();
    if (main == std::thread::id{} || main == std::this_thread::get_id()) return;
    std::fprintf(stderr, "%s:%d: %s must run on the main thread\n", file, line, function);
    std::abort();
}

}  // namespace detail

}  // namespace kartova::dispatch
