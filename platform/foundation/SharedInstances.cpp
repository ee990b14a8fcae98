#include "foundation/SharedInstances.hpp"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kartova::foundation {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::shared_ptr<const std::function<void()>>>> resets;
};

Registry& registry() {
    static auto* instance = new Registry;  // never destroyed: safe to use during exit
    return *instance;
}

}  // namespace

void registerSharedInstanceReset(std::string name, std::function<void()> reset) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(reset));
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto& entry : reg.resets) {
        if (entry.first == name) {
            entry.second = std::move(shared);
            return;
        }
    }
    reg.resets.emplace_back(std::move(name), std::move(shared));
}

void resetSharedInstances() {
    std::vector<std::shared_ptr<const std::function<void()>>> resets;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        resets.reserve(reg.resets.size());
        for (const auto& entry : reg.resets) resets.push_back(entry.second);
    }
    for (const auto& reset : resets) {
        if (*reset) (*reset)();
    }
}

}  // namespace kartova::foundation
