#include "kartova/shelfparts/ShelfConstants.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <functional>
#include <map>
#include <mutex>

namespace kartova {

namespace {

std::map<std::string_view, double>& shelfConstantsCache() {
    static std::map<std::string_view, double> values;
    static std::once_flag registered;
    std::call_once(registered, [] {
        foundation::registerSharedInstanceReset("kartova.ShelfConstants", [] { values.clear(); });
    });
    return values;
}

double shelfConstantsOnce(std::string_view name, const std::function<double()>& compute) {
    auto& values = shelfConstantsCache();
    if (auto found = values.find(name); found != values.end()) return found->second;
    const double value = compute();
    values.emplace(name, value);
    return value;
}

double shelfConstantsCappedButton() {
    const double height = 0.09 * LayoutConstants::mainScreenHeight();
    return height < ShelfConstants::microphoneButtonHeightMax ? height : ShelfConstants::microphoneButtonHeightMax;
}

}  // namespace

double ShelfConstants::microphoneButtonHeight() {
    return shelfConstantsOnce("microphoneButtonHeight", shelfConstantsCappedButton);
}

double ShelfConstants::multiShelfButtonHeight() {
    return shelfConstantsOnce("multiShelfButtonHeight", shelfConstantsCappedButton);
}

double ShelfConstants::flatButtonsYMultishelf() {
    return shelfConstantsOnce("flatButtonsYMultishelf",
                              [] { return LayoutConstants::mainScreenHeight() - multiShelfButtonHeight() - 8; });
}

bool ShelfConstants::checkReversedNavigationBarItems() {
    return shelfConstantsOnce("checkReversedNavigationBarItems", [] {
               const auto layer = CustomizationLayer::current();
               return layer && layer->checkReversedNavigationBarItems() ? 1.0 : 0.0;
           }) != 0.0;
}

ui::Point ShelfConstants::leftSideOrigin() {
    return checkReversedNavigationBarItems() ? ui::Point{0, 4} : ui::Point{0, 0};
}

ui::Point ShelfConstants::rightSideOrigin() {
    return checkReversedNavigationBarItems() ? ui::Point{6, 0} : ui::Point{10, 4};
}

ui::Size ShelfConstants::leftSideSize() {
    return checkReversedNavigationBarItems() ? ui::Size{100, 36} : ui::Size{110, 44};
}

ui::Size ShelfConstants::rightSideSize() {
    return checkReversedNavigationBarItems() ? ui::Size{110, 44} : ui::Size{100, 36};
}

ui::Rect ShelfConstants::leftSideFrame() { return {leftSideOrigin(), leftSideSize()}; }

ui::Rect ShelfConstants::rightSideFrame() { return {rightSideOrigin(), rightSideSize()}; }

double ShelfConstants::plusMinusButtonHeight() {
    return shelfConstantsOnce("plusMinusButtonHeight", [] { return 0.07 * LayoutConstants::mainScreenHeight(); });
}

double ShelfConstants::plusMinusButtonWidth() {
    return shelfConstantsOnce("plusMinusButtonWidth", [] { return 0.21 * LayoutConstants::mainScreenWidth(); });
}

double ShelfConstants::plusMinusButtonsSpaceToCenter() {
    return shelfConstantsOnce("plusMinusButtonsSpaceToCenter", [] { return 0.2 * LayoutConstants::mainScreenWidth(); });
}

double ShelfConstants::basketViewWidthMin() {
    return shelfConstantsOnce("basketViewWidthMin", [] { return 0.59 * LayoutConstants::mainScreenWidth(); });
}

double ShelfConstants::bubblesOffset(DeviceTypes type) {
    switch (type) {
        case DeviceTypes::iphone6: return 16;
        case DeviceTypes::iphone5: return 8;
        case DeviceTypes::iphoneX: return 16;
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX: return -8;
    }
    return -8;
}

double ShelfConstants::bubblesDistanceToBottom() {
    return LayoutConstants::bottomBarHeight() + basketViewHeight + bubblesOffset(layoutClass());
}

DeviceTypes ShelfConstants::layoutClass() { return DeviceExtensions::sizeClass(ui::Screen::main().profile()); }

void ShelfConstants::reset() { shelfConstantsCache().clear(); }

}  // namespace kartova
