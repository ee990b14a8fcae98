// Temporary home of the global activation service until the default service lands with its
// own definition of ActivationService::current(); only the test setter is kept then.
#include "kartova/carts/ActivationServiceProtocol.hpp"

#include "foundation/SharedInstances.hpp"

#include <mutex>

namespace kartova {
namespace {

struct ServiceHolder {
    std::mutex mutex;
    std::shared_ptr<ActivationServiceProtocol> service;
};

ServiceHolder& holder() {
    static ServiceHolder* instance = [] {
        auto* made = new ServiceHolder;
        foundation::registerSharedInstanceReset("kartova.ActivationService", [made] {
            std::lock_guard lock(made->mutex);
            made->service.reset();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::shared_ptr<ActivationServiceProtocol> ActivationService::current() {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    return h.service;
}

void ActivationService::setCurrentForTesting(std::shared_ptr<ActivationServiceProtocol> service) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    h.service = std::move(service);
}

}  // namespace kartova
