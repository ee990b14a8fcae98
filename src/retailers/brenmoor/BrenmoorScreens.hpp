#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the Brenmoor variant's screens: its splash, under the storyboard and scene its
/// customization layer loads ("BrenmoorSplashScreen") and as "Brenmoor/Splash" for drawing.
void registerBrenmoorScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
