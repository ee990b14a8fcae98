#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the filter cell nibs, the range page nib and, under "Categories", views that show
/// them with sample filters ("FilterCells", "FilterScaleView") and the catalogue's first level as
/// tiles ("CategoryTiles", which needs a catalogue installed by its fixture).
void registerCategoryFilterScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
