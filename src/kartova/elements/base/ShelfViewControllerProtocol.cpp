#include "kartova/elements/base/ShelfViewControllerProtocol.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"

#include <string>

namespace kartova {

ui::Rect ShelfViewControllerProtocol::leftSideFrame(bool reversed) {
    return reversed ? ui::Rect{0, 4, 100, 36} : ui::Rect{0, 0, 110, 44};
}

ui::Rect ShelfViewControllerProtocol::rightSideFrame(bool reversed) {
    return reversed ? ui::Rect{6, 0, 110, 44} : ui::Rect{10, 4, 100, 36};
}

bool ShelfViewControllerProtocol::checkReversedNavigationBarItems() const {
    const auto layer = CustomizationLayer::current();
    return layer && layer->checkReversedNavigationBarItems();
}

void ShelfViewControllerProtocol::initRightViewForNavigationBar() {
    if (logoPlatformButton()) return;
    const bool reversed = checkReversedNavigationBarItems();
    const auto frame = reversed ? leftSideFrame(true) : rightSideFrame(false);
    const auto mode = reversed || Utilities::isRTL() ? ui::ContentMode::right : ui::ContentMode::left;
    auto logo = ui::View::make<ui::ImageView>(frame);
    ThemeBindings::set_image(*logo, std::string(ThemeManager::retailerLogoImage));
    logo->setContentMode(mode);
    if (!StoreLinks::isFromAppStore()) {
        logo->setAccessibilityElement(true);
        logo->setAccessibilityIdentifier("logo_bar");
    }
    setLogoPlatformButton(std::move(logo));
}

}  // namespace kartova
