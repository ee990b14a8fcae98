#include "foundation/SharedInstances.hpp"

#include "foundation/RestartableWork.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/SerialWork.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kartova::foundation {

namespace {

template <class Result>
using EntriesOf = std::vector<std::pair<std::string, std::shared_ptr<const std::function<Result()>>>>;
using Entries = EntriesOf<void>;

struct Registry {
    std::mutex mutex;
    Entries resets;
    Entries stops;
    EntriesOf<std::size_t> restartableStops;
};

Registry& registry() {
    static auto* instance = new Registry;  // never destroyed: safe to use during exit
    return *instance;
}

template <class Result>
void add(EntriesOf<Result> Registry::*list, std::string name, std::function<Result()> action) {
    auto shared = std::make_shared<const std::function<Result()>>(std::move(action));
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto& entry : reg.*list) {
        if (entry.first == name) {
            entry.second = std::move(shared);
            return;
        }
    }
    (reg.*list).emplace_back(std::move(name), std::move(shared));
}

// Runs outside the registry lock, so an action may register others (they run from the next call on).
void runAll(Entries Registry::*list) {
    std::vector<std::shared_ptr<const std::function<void()>>> actions;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        actions.reserve((reg.*list).size());
        for (const auto& entry : reg.*list) actions.push_back(entry.second);
    }
    for (const auto& action : actions) {
        if (*action) (*action)();
    }
}

// Runs the restartable stops like runAll and sums what they stopped.
std::size_t runRestartableStops() {
    std::vector<std::shared_ptr<const std::function<std::size_t()>>> actions;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        for (const auto& entry : reg.restartableStops) actions.push_back(entry.second);
    }
    std::size_t stopped = 0;
    for (const auto& action : actions) {
        if (*action) stopped += (*action)();
    }
    return stopped;
}

}  // namespace

void registerSharedInstanceReset(std::string name, std::function<void()> reset) {
    add(&Registry::resets, std::move(name), std::move(reset));
}

void resetSharedInstances() { runAll(&Registry::resets); }

void registerBackgroundWorkStop(std::string name, std::function<void()> stop) {
    add(&Registry::stops, std::move(name), std::move(stop));
}

void registerRestartableWorkStop(std::string name, std::function<std::size_t()> stop) {
    add(&Registry::restartableStops, std::move(name), std::move(stop));
}

bool finishBackgroundWork(dispatch::TimeInterval timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    runAll(&Registry::stops);
    runRestartableStops();
    auto& main = dispatch::MainQueue::shared();
    const bool onMain = main.isMainThread();
    // The serial queues' own threads are background work as well: the price engine's reads the
    // user's files, and must be done before what it reads with is torn down.
    const auto idle = [](dispatch::TimeInterval wait) {
        return dispatch::waitUntilBackgroundIdle(wait) && dispatch::waitUntilSerialQueuesIdle(wait);
    };
    for (;;) {
        // Short waits, so a background task waiting for the main queue gets it pumped.
        const bool backgroundIdle = idle(onMain ? 0.01 : 0.1);
        const std::size_t ran = onMain ? main.drain() : 0;
        // Quiet, but what ran since the last stop (a delivery that started a new transfer) may
        // have started work again: stop that too, and finish only once there was none.
        if (backgroundIdle && ran == 0 && runRestartableStops() == 0 && idle(0)) return true;
        if (Clock::now() >= deadline) return false;
    }
}

}  // namespace kartova::foundation
