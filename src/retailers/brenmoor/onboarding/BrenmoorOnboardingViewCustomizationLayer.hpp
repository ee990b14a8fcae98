#pragma once

#include "kartova/launch/OnboardingViewController.hpp"

namespace kartova {

/// Brenmoor's onboarding: three videos, no navigation bar, a plain square next button whose
/// title follows the page; background, font and dots stay as the screen sets them.
class BrenmoorOnboardingViewCustomizationLayer : public DefaultOnboardingViewCustomizationLayer {
public:
    std::shared_ptr<LoadingButton> initNextButton() override;
    void configureNextButton(OnboardingNextButtonState state) override;
    bool needsNavigationBar() override { return false; }
    int numberOfVideos() override { return 3; }
};

}  // namespace kartova
