#pragma once

// Theme keys of the first-launch onboarding.

namespace kartova::keys::theme {

struct Onboarding {
    static constexpr const char* bottomButtonBackgroundColor =
        "Onboarding.BottomButtonBackgroundColor";
    static constexpr const char* bottomButtonLastBackgroundColor =
        "Onboarding.BottomButtonLastBackgroundColor";
    static constexpr const char* bottomButtonTextColor = "Onboarding.BottomButtonTextColor";
    static constexpr const char* bottomButtonTextFont = "Onboarding.BottomButtonTextFont";
    static constexpr const char* pageControlBackgroundColor =
        "Onboarding.PageControlBackgroundColor";
    static constexpr const char* pageControlCurrentPageIndicatorTintColor =
        "Onboarding.PageControlCurrentPageIndicatorTintColor";
    // The last page reuses the current page colour: both constants name the same key.
    static constexpr const char* pageControlLastPageIndicatorTintColor =
        "Onboarding.PageControlCurrentPageIndicatorTintColor";
    static constexpr const char* pageControlPageIndicatorTintColor =
        "Onboarding.PageControlPageIndicatorTintColor";
    static constexpr const char* skipButtonTextColor = "Onboarding.SkipButtonTextColor";
    static constexpr const char* skipButtonTextFont = "Onboarding.SkipButtonTextFont";
    static constexpr const char* titleLabelFont = "Onboarding.TitleLabelFont";
    static constexpr const char* titleLabelTextColor = "Onboarding.TitleLabelTextColor";
    static constexpr const char* tutorialTextFont = "Onboarding.TutorialTextFont";
    static constexpr const char* tutorialTextColor = "Onboarding.TutorialTextColor";
};

}  // namespace kartova::keys::theme
