#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the shared elements that can be shown on their own (storyboard "Elements"), so the
/// host and the render tool can draw them by name.
void registerElementScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
