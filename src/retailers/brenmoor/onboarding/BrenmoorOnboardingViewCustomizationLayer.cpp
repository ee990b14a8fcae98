#include "retailers/brenmoor/onboarding/BrenmoorOnboardingViewCustomizationLayer.hpp"

#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"

namespace kartova {

std::shared_ptr<LoadingButton> BrenmoorOnboardingViewCustomizationLayer::initNextButton() {
    return ui::View::make<LoadingButton>();
}

void BrenmoorOnboardingViewCustomizationLayer::configureNextButton(OnboardingNextButtonState state) {
    const auto screen = onboardingVC();
    if (!screen || state == OnboardingNextButtonState::none) return;
    const bool last = state == OnboardingNextButtonState::continueToShelf;
    if (const auto& button = screen->nextButton) {
        ThemeBindings::_setTitle(*button,
                                 std::string(last ? keys::text::Onboarding::bottomButtonContinue
                                                  : keys::text::Onboarding::bottomButtonNext),
                                 ui::controlStateNormal);
        ThemeBindings::_setTitleColor(*button, std::string(keys::theme::Onboarding::bottomButtonTextColor),
                                      ui::controlStateNormal);
    }
    if (const auto& skip = screen->skipButton) {
        skip->setAlpha(last ? 0 : 1);
        skip->setTransform(last ? ui::AffineTransform::scale(0.01, 1) : ui::AffineTransform{});
    }
}

}  // namespace kartova
