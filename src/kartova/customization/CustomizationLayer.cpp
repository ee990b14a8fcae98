#include "kartova/customization/CustomizationLayer.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"

#include <mutex>
#include <utility>

namespace kartova {
namespace {

struct Holder {
    std::mutex mutex;
    std::shared_ptr<CustomizationLayerProtocol> layer;
};

Holder& holder() {
    static Holder* instance = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.CustomizationLayer", [made] {
            std::shared_ptr<CustomizationLayerProtocol> old;
            {
                std::lock_guard lock(made->mutex);
                old.swap(made->layer);
            }
            // Released outside the lock: a layer's destructor may read the global.
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::shared_ptr<CustomizationLayerProtocol> CustomizationLayer::current() {
    auto& h = holder();
    {
        std::lock_guard lock(h.mutex);
        if (h.layer) return h.layer;
    }
    // Built outside the lock (its slots may read the global); the first one stored wins.
    auto made = std::make_shared<DefaultCustomizationLayer>();
    std::lock_guard lock(h.mutex);
    if (!h.layer) h.layer = std::move(made);
    return h.layer;
}

void CustomizationLayer::set(std::shared_ptr<CustomizationLayerProtocol> layer) {
    std::shared_ptr<CustomizationLayerProtocol> old;
    auto& h = holder();
    {
        std::lock_guard lock(h.mutex);
        old = std::exchange(h.layer, std::move(layer));
    }
}

namespace {

struct CartsManagerHolder {
    std::once_flag once;
    std::shared_ptr<CartsManagerProtocol> manager;
};

struct CartsManagerSlot {
    std::mutex mutex;
    std::shared_ptr<CartsManagerHolder> holder = std::make_shared<CartsManagerHolder>();
};

CartsManagerSlot& cartsManagerSlot() {
    static auto* instance = [] {
        auto* made = new CartsManagerSlot;
        foundation::registerSharedInstanceReset("kartova.CartsManager", [made] {
            std::lock_guard lock(made->mutex);
            made->holder = std::make_shared<CartsManagerHolder>();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::shared_ptr<CartsManagerProtocol> CartsManager::current() {
    std::shared_ptr<CartsManagerHolder> holder;
    {
        auto& slot = cartsManagerSlot();
        std::lock_guard lock(slot.mutex);
        holder = slot.holder;
    }
    // Run-once: a first read from two threads still takes one manager.
    std::call_once(holder->once, [&] { holder->manager = CustomizationLayer::current()->cartsManager(); });
    return holder->manager;
}

}  // namespace kartova
