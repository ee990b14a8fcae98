#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/signin/LoginScreens.hpp"
#include "ui/controllers/ViewController.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class ContinueView;
class KovaLoginScreen;
class LoginScreensCustomisationDataSource;

/// What a walk-through screen calls on the container that shows it.
class LoginViewDelegate {
public:
    virtual ~LoginViewDelegate() = default;
    /// The screen is done; `with` carries choices for the variant (not hand-over data).
    virtual void nextScreen(KovaLoginScreen& from, const LoginScreenData& with) = 0;
};

/// Base of the sign-in walk-through screens. Each screen is registered in the screen registry
/// under its LoginScreens name (storyboard and identifier); the walk-through's variant builds it
/// from the data the previous screen handed over.
class KovaLoginScreen : public ui::ViewController {
public:
    KovaLoginScreen();
    ~KovaLoginScreen() override;

    virtual LoginScreens screen() const = 0;
    /// The screen analytics names the page by; none by default.
    virtual std::optional<AnalyticsContext> analyticsContext() const { return std::nullopt; }
    bool canBecomeFirstResponder() const override { return true; }

    virtual LoginScreenData fetchDataForNextScreen() { return {}; }
    virtual LoginScreenData fetchDataForPreviousScreen() { return {}; }
    virtual LoginScreenData fetchDataForForgotPasswordScreen() { return {}; }
    /// Lays the screen out and applies its look switches.
    virtual void setupUI() {}
    /// The screen's continue bar, made on first use: its tap runs continueViewDidTouch(), and
    /// configure(continueView) sets it up once.
    ContinueView& continueView();
    /// Sets up the bar once, right after it is made (title, enabled state).
    virtual void configure(ContinueView& /*continueView*/) {}
    /// The screen's action for a tap on the enabled bar.
    virtual void continueViewDidTouch() {}

    // What the variant copies into the screen before setupUI().
    std::string email;
    bool state = false;
    bool enableBackButton = false;
    bool unsupportedAddress = false;
    std::optional<std::string> savedEmail;

    /// The login slot, held weakly.
    std::weak_ptr<LoginScreensCustomisationDataSource> customizationDataSource;
    /// The walk-through container, held weakly.
    std::weak_ptr<LoginViewDelegate> delegate;

private:
    std::shared_ptr<ContinueView> continueView_;
};

}  // namespace kartova
