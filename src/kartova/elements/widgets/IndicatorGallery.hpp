#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers "Elements/WidgetGallery.Indicators": the rating row, switches, stepped and sliding
/// progress bars, round views, check boxes, the label with points, the fading scroll view and
/// the loading cover in representative states, in the active theme and language.
void registerIndicatorGallery(ui::ScreenRegistry& registry);

}  // namespace kartova
