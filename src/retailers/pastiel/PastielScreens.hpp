#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the Pastiel screens: the terms step of the sign-in walk-through under the name the
/// login variants build it by ("LoginLicenceScreen"), and as "Pastiel/TermsAcceptance" set up as
/// the walk-through sets it up, to be drawn on its own.
void registerPastielScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
