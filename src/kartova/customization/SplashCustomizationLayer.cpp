#include "kartova/slots/SlotInterfaces.hpp"

#include "render/FontRegistry.hpp"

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
    // Only a font that is there: otherwise the bar keeps its label's own font.
    constexpr const char* kFontName = "open_sans_regular";
    if (!render::FontRegistry::shared().hasFont(kFontName)) return std::nullopt;
    return ui::Font::named(kFontName, 14);
}

std::optional<ui::Color> SplashCustomizationLayer::fontColorForErrorMessage() const {
    return ui::Color::rgb255(0xff, 0xff, 0xff);
}

std::optional<ui::Color> SplashCustomizationLayer::backgroundColorForErrorMessage() const {
    return ui::Color::rgb255(0xbc, 0x3b, 0x3f);
}

}  // namespace kartova
