#include "kartova/analytics/EventCustomizationLayer.hpp"

#include "kartova/analytics/BasicEventManager.hpp"
#include "kartova/customization/CustomizationLayerProtocol.hpp"

namespace kartova {

std::shared_ptr<KovaEventManager> DefaultEventCustomizationLayer::getCustomEventManager() const {
    return std::make_shared<BasicEventManager>();
}

// The slot's default for layers that do not supply their own.
std::shared_ptr<EventCustomizationLayerProtocol> CustomizationLayerProtocol::eventMangerCustomizationLayer() const {
    static const auto layer = std::make_shared<DefaultEventCustomizationLayer>();
    return layer;
}

}  // namespace kartova
