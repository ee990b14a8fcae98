#pragma once

#include "kartova/customization/DefaultAPICustomizationLayer.hpp"
#include "kartova/api/DefaultPlatformAPILayer.hpp"

namespace kartova {

/// The Brenmoor platform layer: the generic platform list call, under the variant's own type.
class BrenmoorPlatformAPILayer : public DefaultPlatformAPILayer {};

/// The Brenmoor API layers: the generic ones with the variant's platform layer.
class BrenmoorAPICustomizationLayer : public DefaultAPICustomizationLayer {
public:
    BrenmoorAPICustomizationLayer();
};

}  // namespace kartova
