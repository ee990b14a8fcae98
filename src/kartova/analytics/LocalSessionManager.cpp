#include "kartova/analytics/LocalSessionManager.hpp"

#include "foundation/Device.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

namespace kartova {

LocalSessionManager::LocalSessionManager() {
    info_.id = foundation::Device::makeUUID();
}

std::shared_ptr<LocalSessionManager> LocalSessionManager::shared() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<LocalSessionManager> manager;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.LocalSessionManager", [made] {
            std::lock_guard lock(made->mutex);
            made->manager.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->manager) holder->manager = std::make_shared<LocalSessionManager>();
    return holder->manager;
}

LocalSessionManager::LocalSessionInfo LocalSessionManager::getLocalSessionInfo() {
    std::lock_guard lock(mutex_);
    return info_;
}

}  // namespace kartova
