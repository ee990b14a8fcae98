#pragma once

#include "kartova/slots/SlotInterfaces.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class LoadingButton;

/// The state of the onboarding pager's big button, in this order.
enum class OnboardingNextButtonState {
    continueToShelf,  // the last page is shown: the button ends onboarding
    nextPage,         // the button moves one page on
    none,             // before the first look is applied: the button does nothing
};

/// What the onboarding slot of the customization layer answers: the next button and its look per
/// state, the video files, how many pages there are and whether a navigation bar shows.
class OnboardingViewCustomization : public OnboardingViewCustomizationLayerProtocol {
public:
    virtual std::shared_ptr<LoadingButton> initNextButton() = 0;
    virtual void configureNextButton(OnboardingNextButtonState state) = 0;
    /// The file of video `number` (counted from 1); none when it is missing.
    virtual std::optional<std::string> videoPath(int number) = 0;
    virtual bool needsNavigationBar() = 0;
    virtual int numberOfVideos() = 0;
};

}  // namespace kartova
