#include "retailers/brenmoor/analytics/BrenmoorEventCustomizationLayer.hpp"

#include "retailers/brenmoor/analytics/BrenmoorEventManager.hpp"

namespace kartova {

std::shared_ptr<KovaEventManager> BrenmoorEventCustomizationLayer::getCustomEventManager() const {
    return std::make_shared<BrenmoorEventManager>();
}

}  // namespace kartova
