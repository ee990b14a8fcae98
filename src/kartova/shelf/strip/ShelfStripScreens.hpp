#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the strip as a screen of its own ("Shelf/ShelfScrollView"): the magnified strip
/// over the first products of the installed catalogue by rank, with its position indicator, so
/// the host and the render tool can draw it (the caller installs the catalogue).
void registerShelfStripScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
