#include "retailers/brenmoor/customization/BrenmoorAPICustomizationLayer.hpp"

#include "retailers/brenmoor/customization/BrenmoorAddressAPILayer.hpp"

namespace kartova {

BrenmoorAPICustomizationLayer::BrenmoorAPICustomizationLayer() {
    setPlatformAPILayer(std::make_shared<BrenmoorPlatformAPILayer>());
    setAddressAPILayer(std::make_shared<BrenmoorAddressAPILayer>());
}

}  // namespace kartova
