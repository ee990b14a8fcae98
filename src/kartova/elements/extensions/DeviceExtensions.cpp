#include "kartova/elements/extensions/DeviceExtensions.hpp"

#include "foundation/Device.hpp"

namespace kartova {

bool isIphone6Stype() {
    const auto model = foundation::Device::profile().modelIdentifier;
    return model == "iPhone8,1" || model == "iPhone8,2";
}

}  // namespace kartova
