#pragma once

#include "foundation/Json.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the launch and first-run screens where the launch manager and the version service
/// look for them ("KartovaMain": "SplashBannerViewController" and "SelectPlatformViewController";
/// "MandatoryUpdateViewController" as storyboard and identifier; "Onboarding": "OnboardingPagerScreen"
/// and its pages "VideoViewController"), unless the host registered its
/// own, and the screens that can be drawn on their own (storyboard "Launch").
void registerLaunchScreens(ui::ScreenRegistry& registry);

/// The sample retailers the drawable picker ("Launch"/"SelectPlatform") lists, as the backend's
/// platform list writes them: id, name and logo address each.
Json selectPlatformSamples();

}  // namespace kartova
