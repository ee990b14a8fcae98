#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers the profile screen in the SDK's main storyboard ("KartovaMain",
/// "ProfileViewController"), where the profile layer makes it.
void registerProfileScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
