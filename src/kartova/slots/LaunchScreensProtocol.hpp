#pragma once

#include <functional>

namespace kartova {

/// What the launch manager sets on the sign-in walk-through it opens.
class LoginScreen {
public:
    virtual ~LoginScreen() = default;
    virtual void setLaunchFromSessionExpired(bool fromSessionExpired) = 0;
    /// Opened because an anonymous shopper asked to register (the walk-through then ends in the
    /// application, not at its first screen). Screens that make no difference ignore it.
    virtual void setLaunchFromRegistration(bool /*fromRegistration*/) {}
};

/// What the launch manager sets on the onboarding pager it presents.
/// Its seen flag lives in "StaticData" under onboardingSeenFlagKey() (kartova/launch).
class OnboardingScreen {
public:
    virtual ~OnboardingScreen() = default;
    virtual void setNeedToDismiss(bool needToDismiss) = 0;
};

/// The splash banner shown once over the splash.
class SplashBannerScreen {
public:
    virtual ~SplashBannerScreen() = default;
    virtual void showBanner(std::function<void()> completion) = 0;
};

/// Marks the blocking mandatory-update screen, which nothing may cover.
class MandatoryUpdateScreen {
public:
    virtual ~MandatoryUpdateScreen() = default;
};

}  // namespace kartova
