#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova::tools {

/// Registers, with their fixtures, the screens the render tool can draw by name. Each screen
/// subsystem that registers screens (and fixtures for them) adds its registration call here.
void registerRenderableScreens(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
