#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the multi-shelf screen in the shelf's storyboard ("Shelf", "MultiShelfVC"), where
/// the shelf makes it.
void registerMultiShelfScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
