#pragma once
// The main queue's timeline, shared by MainQueue, Timer and DisplayLink; not part of the
// module's interface.

#include "dispatch/MainQueue.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kartova::dispatch {

struct MainQueue::State {
    /// Due time on the main clock, then submission order.
    using Key = std::pair<TimeInterval, std::uint64_t>;

    struct Observer {
        ObserverId id;
        std::function<void()> callback;
        std::atomic<bool> removed{false};
    };
    using Observers = std::vector<std::shared_ptr<Observer>>;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> ready;
    std::map<Key, Task> delayed;  // delayed tasks, timer fires and display-link frames
    std::uint64_t nextSeq = 0;
    /// Bumped by reset(); timers and display links of an older generation are dead.
    std::uint64_t generation = 0;
    std::shared_ptr<Clock> clock;
    bool stopRequested = false;
    std::atomic<std::thread::id> mainThread{};
    // Copy-on-write, so the main thread walks a snapshot without holding the lock.
    std::shared_ptr<const Observers> observers = std::make_shared<Observers>();
    ObserverId nextObserverId = 1;

    // The rest expect `mutex` held.
    TimeInterval nowLocked() const { return clock->uptime(); }

    Key scheduleLocked(TimeInterval due, Task task) {
        Key key{due, nextSeq++};
        delayed.emplace(key, std::move(task));
        return key;
    }

    /// Moves delayed entries that are due into the ready queue, in timeline order.
    void promoteDueLocked() {
        if (delayed.empty()) return;
        const TimeInterval now = nowLocked();
        while (!delayed.empty() && delayed.begin()->first.first <= now) {
            auto node = delayed.extract(delayed.begin());
            ready.push_back(std::move(node.mapped()));
        }
    }
};

}  // namespace kartova::dispatch
