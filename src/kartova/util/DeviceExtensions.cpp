#include "kartova/util/DeviceExtensions.hpp"

#include "foundation/Device.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/views/View.hpp"

namespace kartova {

bool isIphone6Stype() {
    const auto model = foundation::Device::profile().modelIdentifier;
    return model == "iPhone8,1" || model == "iPhone8,2";
}

namespace DeviceExtensions {

std::string modelIdentifier() { return foundation::Device::profile().modelIdentifier; }

DeviceTypes sizeClass(const ui::DeviceProfile& device) { return DeviceClass::of(device); }

bool isNotched(const ui::DeviceProfile& device) {
    const auto type = sizeClass(device);
    return type == DeviceTypes::iphoneX || type == DeviceTypes::iphoneXSMAX;
}

bool isNotched() { return isNotched(ui::Screen::main().profile()); }

std::string modelName() { return std::string(toString(sizeClass(ui::Screen::main().profile()))); }

void setAccessibilityIdentifiers(ui::View& owner, bool fromAppStore) {
    if (!fromAppStore) ui::setAccessibilityIdentifiers(owner);
}

void setAccessibilityIdentifiers(ui::ViewController& owner, bool fromAppStore) {
    if (!fromAppStore) ui::setAccessibilityIdentifiers(owner);
}

void setAccessibilityIdentifiers(ui::View& owner) { setAccessibilityIdentifiers(owner, StoreLinks::isFromAppStore()); }

void setAccessibilityIdentifiers(ui::ViewController& owner) {
    setAccessibilityIdentifiers(owner, StoreLinks::isFromAppStore());
}

}  // namespace DeviceExtensions

}  // namespace kartova
