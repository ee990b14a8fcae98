#pragma once

#include "kartova/signin/KovaLoginScreen.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The terms-of-use step of the sign-in walk-through: a welcome picture, a headline and the
/// terms and privacy text (the updated-terms versions when the terms changed since the shopper
/// last accepted them), and the continue bar that records the acceptance and moves on.
class LoginLicenceScreen : public KovaLoginScreen {
public:
    /// Reads once whether the terms changed ("licenceUpdated").
    LoginLicenceScreen();
    const char* typeName() const override { return "LoginLicenceScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginLicenceScreen; }
    std::optional<AnalyticsContext> analyticsContext() const override {
        return AnalyticsContext{AnalyticsEvent::Screen::privacyPolicy};
    }

    /// A plain root view: the page places its continue bar itself.
    void loadView() override { ui::ViewController::loadView(); }
    /// Reports the screen to analytics once.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    /// Binds the looks and texts; the walk-through calls it right after making the screen.
    void setupUI() override;
    /// The bar is titled and enabled from the start: there is nothing to fill in.
    void configure(ContinueView& continueView) override;
    /// Records the acceptance, then opens the onboarding first when the platform has it, and
    /// asks the walk-through for the next screen.
    void continueViewDidTouch() override;

    /// The terms changed since the last acceptance.
    bool updateState = false;
    /// Shown on its own rather than as a step of the sign-in.
    bool singleView = false;

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::TextView> label;
    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::ImageView> welcomeImage;

private:
    void setupLabel();
    void setupPrivacyTextView();
    void moveOn();

    std::shared_ptr<ui::LayoutConstraint> welcomeImageHeight_;
    std::shared_ptr<ui::LayoutConstraint> topLabelHeight_;
    std::shared_ptr<ui::LayoutConstraint> labelHeight_;
};

}  // namespace kartova
