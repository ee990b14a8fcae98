#include "kartova/slots/CustomizationLayer.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/slots/SlotInterfaces.hpp"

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

// The event slot's default for layers that do not supply their own.
std::shared_ptr<EventCustomizationLayerProtocol> CustomizationLayerProtocol::eventMangerCustomizationLayer() const {
    static const auto layer = std::make_shared<DefaultEventCustomizationLayer>();
    return layer;
}

KartovaServiceProtocol& CustomizationLayerProtocol::kartovaService() const { return KartovaService::main(); }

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

namespace ActiveSlots {

std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() {
    return CustomizationLayer::current()->apiCustomizationLayer();
}
std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer() {
    return CustomizationLayer::current()->dataCustomizationLayer();
}
std::shared_ptr<DefaultDataBaseManager> dataBaseManager() { return CustomizationLayer::current()->dataBaseManager(); }
std::shared_ptr<AuthManagerProtocol> authManager() { return CustomizationLayer::current()->authManager(); }
std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() {
    return CustomizationLayer::current()->eventMangerCustomizationLayer();
}
std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManagerCustomizationLayer() {
    return CustomizationLayer::current()->resourceManagerCustomizationLayer();
}
std::shared_ptr<CartsManagerProtocol> cartsManager() { return CustomizationLayer::current()->cartsManager(); }
std::shared_ptr<CartsManagerProtocol> sharedCartsManager() { return CartsManager::current(); }
std::shared_ptr<const ui::Image> placeholderForUserPic(const std::optional<std::string>& gender) {
    const auto shelf = CustomizationLayer::current()->shelfCustomizationLayer();
    return shelf ? shelf->placeholderForUserPic(gender) : nullptr;
}

}  // namespace ActiveSlots

}  // namespace kartova
