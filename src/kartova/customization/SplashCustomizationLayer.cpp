#include "kartova/customization/SlotInterfaces.hpp"

namespace kartova {

ui::AttributedString SplashCustomizationLayer::textForErrorMessage() const {
    return ui::AttributedString("Occurred an error");
}

std::shared_ptr<const ui::Image> SplashCustomizationLayer::imageForErrorMessage() const {
    return nullptr;
}

double SplashCustomizationLayer::imageScalingForErrorMessage() const {
    return 1.0;
}

std::optional<ui::Font> SplashCustomizationLayer::fontForErrorMessage() const {
    return std::nullopt;
}

std::optional<ui::Color> SplashCustomizationLayer::fontColorForErrorMessage() const {
    return ui::Color::rgb255(0xff, 0xff, 0xff);
}

std::optional<ui::Color> SplashCustomizationLayer::backgroundColorForErrorMessage() const {
    return ui::Color::rgb255(0xbc, 0x3b, 0x3f);
}

}  // namespace kartova
