#include "retailers/brenmoor/customization/BrenmoorAPICustomizationLayer.hpp"

namespace kartova {

// The address layer with the server-side validation belongs to the address entry; until it is
// built the generic address layer stays.
BrenmoorAPICustomizationLayer::BrenmoorAPICustomizationLayer() {
    setPlatformAPILayer(std::make_shared<BrenmoorPlatformAPILayer>());
}

}  // namespace kartova
