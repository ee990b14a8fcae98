#include "kartova/elements/base/ToastManager.hpp"

#include "foundation/SharedInstances.hpp"

#include <memory>
#include <mutex>

namespace kartova {

namespace {

struct SharedToastManager {
    std::mutex mutex;
    std::unique_ptr<ToastManager> instance;
};

SharedToastManager& sharedSlot() {
    static SharedToastManager slot;
    static std::once_flag registered;
    std::call_once(registered, [] {
        foundation::registerSharedInstanceReset("kartova.ToastManager", [] {
            std::lock_guard lock(sharedSlot().mutex);
            sharedSlot().instance.reset();
        });
    });
    return slot;
}

}  // namespace

ToastManager& ToastManager::shared() {
    auto& slot = sharedSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.instance) slot.instance = std::make_unique<ToastManager>();
    return *slot.instance;
}

}  // namespace kartova
