#pragma once

#include <string>

namespace kartova {

/// The "StaticData" key of the flag that onboarding was seen, kept per retailer and per user: the
/// MD5 of "Onboarding", the application id and the current user's id, or "OnboardingLaunch"
/// when no user can be had. Computed at each call, so a new user or platform gets its own flag.
std::string onboardingSeenFlagKey();

/// The application id the flag is kept under: the build's retailer, or for a build that serves
/// several the stored "platformData.platform_id".
long long onboardingApplicationId();

}  // namespace kartova
