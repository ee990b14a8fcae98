#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <optional>
#include <string_view>

namespace kartova {

/// The named shadows screens ask the theme for; the text form is the case name.
enum class ShadowType { lightBottom, smallBottom, dark, none, top, light, white, creditCard, creditCardTwo, platformCard };

std::string_view toString(ShadowType type);
/// Exact case names only.
std::optional<ShadowType> shadowTypeFromString(std::string_view text);

namespace ViewExtensions {

/// Corner radius half the shorter side of the frame, clipping on.
void roundCorners(ui::View& view);
/// `rate` (clamped to 0...1, not-a-number as 0) × half the shorter side, clipping on.
void roundCorners(ui::View& view, double rate);
/// A layer shadow; rasterized at the screen's scale when `scale` is set, else at 1.
void dropShadow(ui::View& view, const ui::Color& color, float opacity, ui::Size offset, double radius, bool scale,
                bool rasterize);

}  // namespace ViewExtensions

}  // namespace kartova
