#include "foundation/SharedInstances.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"

#include <chrono>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kartova::foundation {

namespace {

using Entries = std::vector<std::pair<std::string, std::shared_ptr<const std::function<void()>>>>;

struct Registry {
    std::mutex mutex;
    Entries resets;
    Entries stops;
};

Registry& registry() {
    static auto* instance = new Registry;  // never destroyed: safe to use during exit
    return *instance;
}

void add(Entries Registry::*list, std::string name, std::function<void()> action) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(action));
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

}  // namespace

void registerSharedInstanceReset(std::string name, std::function<void()> reset) {
    add(&Registry::resets, std::move(name), std::move(reset));
}

void resetSharedInstances() { runAll(&Registry::resets); }

void registerBackgroundWorkStop(std::string name, std::function<void()> stop) {
    add(&Registry::stops, std::move(name), std::move(stop));
}

bool finishBackgroundWork(dispatch::TimeInterval timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    runAll(&Registry::stops);
    auto& main = dispatch::MainQueue::shared();
    const bool onMain = main.isMainThread();
    for (;;) {
        // Short waits, so a pool task waiting for the main queue gets it pumped.
        const bool poolIdle = dispatch::waitUntilBackgroundIdle(onMain ? 0.01 : 0.1);
        const std::size_t ran = onMain ? main.drain() : 0;
        if (poolIdle && ran == 0 && dispatch::waitUntilBackgroundIdle(0)) return true;
        if (Clock::now() >= deadline) return false;
    }
}

}  // namespace kartova::foundation
