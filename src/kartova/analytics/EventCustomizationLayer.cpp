#include "kartova/analytics/EventCustomizationLayer.hpp"

#include "kartova/analytics/BasicEventManager.hpp"

namespace kartova {

std::shared_ptr<KovaEventManager> DefaultEventCustomizationLayer::getCustomEventManager() const {
    return std::make_shared<BasicEventManager>();
}

}  // namespace kartova
