#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the sign-in walk-through: the container where the launch manager looks for it
/// ("KartovaMain", "LoginViewController"), each page under its own name as storyboard and
/// identifier, and the pieces that can be drawn on their own (storyboard "Login": "WalkThrough",
/// "CountryPicker", "SessionExpired", "Welcome", "GuestMessage").
void registerSignInScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
