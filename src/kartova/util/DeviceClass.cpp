#include "kartova/util/DeviceClass.hpp"

#include "ui/core/DeviceProfile.hpp"

#include <algorithm>

namespace kartova::DeviceClass {

DeviceTypes of(const ui::DeviceProfile& device) {
    const double width = std::min(device.screenSize.width, device.screenSize.height);
    if (device.safeAreaInsets.bottom > 0) return width >= 414 ? DeviceTypes::iphoneXSMAX : DeviceTypes::iphoneX;
    if (width < 375) return DeviceTypes::iphone5;
    if (width < 414) return DeviceTypes::iphone6;
    return DeviceTypes::iphonePlus;
}

DeviceTypes screen() {
    const auto type = of(ui::Screen::main().profile());
    return type == DeviceTypes::iphoneXSMAX ? DeviceTypes::iphoneX : type;
}

}  // namespace kartova::DeviceClass
