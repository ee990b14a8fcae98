#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the profile screen in the SDK's main storyboard ("KartovaMain",
/// "ProfileViewController"), where the profile layer makes it, and the settings screen it pushes
/// ("ProfileSettingsStoryboard", "ProfileSettings").
void registerProfileScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
