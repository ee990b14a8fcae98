#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// The phone number, SMS code, licence and sign-in options pages: each under its own storyboard with
/// its class name as identifier (as the login variants make them), and under "Login"
/// ("PhoneNumber", "SmsCode", "Licence", "Options") set up to be shown and drawn on their own.
void registerSignInPageScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
