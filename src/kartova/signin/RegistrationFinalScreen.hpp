#pragma once

#include "kartova/signin/KovaLoginScreen.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The last registration step: a check mark and the news that the registration is complete, in
/// one of two versions (deliveries reach the address, or they do not, `unsupportedAddress`).
/// It reports the screen and the registration once, when it loads; Continue asks the launch
/// manager to open the application for the new account and then leaves the walk-through.
/// Main thread only.
class RegistrationFinalScreen : public KovaLoginScreen {
public:
    const char* typeName() const override { return "RegistrationFinalScreen"; }
    LoginScreens screen() const override { return LoginScreens::RegistrationFinalScreen; }
    std::optional<AnalyticsContext> analyticsContext() const override {
        return AnalyticsContext{AnalyticsEvent::Screen::registrationComplete};
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void configure(ContinueView& continueView) override;
    void continueViewDidTouch() override;

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::ImageView> checkMarkImage;
    std::shared_ptr<ui::Label> bottomLabel;
};

}  // namespace kartova
