#include "kartova/catalog/ManagerLoadStageTwo.hpp"

#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <chrono>
#include <mutex>

namespace kartova::Manager {

namespace {

struct Loader {
    std::mutex mutex;
    std::function<void()> block;
};

Loader& loader() {
    static Loader* instance = [] {
        auto* made = new Loader;
        foundation::registerSharedInstanceReset("kartova.Manager.stageTwoLoader", [made] {
            std::lock_guard lock(made->mutex);
            made->block = nullptr;
        });
        return made;
    }();
    return *instance;
}

}  // namespace

void setStageTwoLoader(std::function<void()> block) {
    std::lock_guard lock(loader().mutex);
    loader().block = std::move(block);
}

void loadStageTwo(std::function<void()> completion) {
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([completion = std::move(completion)] {
        std::function<void()> block;
        {
            std::lock_guard lock(loader().mutex);
            block = loader().block;
        }
        const auto begin = std::chrono::steady_clock::now();
        if (block) block();
        Utilities::print("time to load stage2 in: " +
                         std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count()));
        if (completion) completion();
    });
}

}  // namespace kartova::Manager
