#include "kartova/util/ViewExtensions.hpp"

#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kartova {

namespace {
constexpr std::array<std::string_view, 10> kShadowNames{"lightBottom", "smallBottom", "dark",       "none",
                                                        "top",         "light",       "white",      "creditCard",
                                                        "creditCardTwo", "platformCard"};
}  // namespace

std::string_view toString(ShadowType type) { return kShadowNames.at(static_cast<std::size_t>(type)); }

std::optional<ShadowType> shadowTypeFromString(std::string_view text) {
    const auto found = std::find(kShadowNames.begin(), kShadowNames.end(), text);
    if (found == kShadowNames.end()) return std::nullopt;
    return static_cast<ShadowType>(found - kShadowNames.begin());
}

namespace ViewExtensions {

void roundCorners(ui::View& view) { roundCorners(view, 1); }

void roundCorners(ui::View& view, double rate) {
    const double clamped = std::isnan(rate) ? 0 : std::clamp(rate, 0.0, 1.0);
    const auto frame = view.frame();
    view.layer().setCornerRadius(clamped * std::min(frame.size.width, frame.size.height) / 2);
    view.setClipsToBounds(true);
}

void dropShadow(ui::View& view, const ui::Color& color, float opacity, ui::Size offset, double radius, bool scale,
                bool rasterize) {
    auto& layer = view.layer();
    layer.setMasksToBounds(false);
    layer.setShadowColor(color);
    layer.setShadowOpacity(opacity);
    layer.setShadowOffset(offset);
    layer.setShadowRadius(radius);
    layer.setShouldRasterize(rasterize);
    layer.setRasterizationScale(scale ? ui::Screen::main().scale() : 1.0);
}

}  // namespace ViewExtensions

}  // namespace kartova
