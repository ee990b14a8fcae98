#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/elements/base/KeyboardManagedViewController.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/slots/LoginScreens.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class KovaLoginScreen;
class LoginScreensCustomisationDataSource;
class ViewWithStickingBottomView;

/// What a walk-through page calls on the container that shows it.
class LoginViewDelegate {
public:
    virtual ~LoginViewDelegate() = default;
    /// The page is done; `with` carries choices for the variant ("K_SEGUE_NUMBER"), not
    /// hand-over data. No next page ends the walk-through.
    virtual void nextScreen(KovaLoginScreen& from, const LoginScreenData& with) = 0;
    // The container answers all of these; a stand-in that only follows pages forward need not.
    /// Back to the page before; none ends the walk-through.
    virtual void previousScreen(KovaLoginScreen& /*from*/) {}
    virtual void moveToForgotPasswordScreen(KovaLoginScreen& /*from*/) {}
    /// Pages forward to a page the caller already has; nothing without one.
    virtual void goForward(std::shared_ptr<KovaLoginScreen> /*to*/) {}
};

/// Base of the sign-in walk-through pages and of the registration pages. A page never builds
/// another: it tells its delegate (the container) it is done, and the login variant builds the
/// next page from the hand-over data this one supplies. The base gives each page its continue
/// bar, docked at the bottom of the screen through the root view (a ViewWithStickingBottomView
/// unless a page makes its own root view in loadView), and reports the bar's two analytics
/// events. Main thread only.
class KovaLoginScreen : public KeyboardManagedViewController, public ContinueViewDelegate {
public:
    KovaLoginScreen();
    ~KovaLoginScreen() override;

    virtual LoginScreens screen() const = 0;
    /// The screen analytics names the page by; none by default.
    virtual std::optional<AnalyticsContext> analyticsContext() const { return std::nullopt; }
    virtual bool backButtonEnabled() const { return false; }
    /// The container's back button, forwarded to the page on top; nothing by default.
    virtual void backButtonDidPressed() {}
    /// Stores both links, then applies the page's customization.
    void setDelegate(std::weak_ptr<LoginViewDelegate> delegate,
                     std::weak_ptr<LoginScreensCustomisationDataSource> customization);
    virtual void applyCustomization() {}

    virtual LoginScreenData fetchDataForNextScreen() { return {}; }
    virtual LoginScreenData fetchDataForForgotPasswordScreen() { return {}; }
    virtual LoginScreenData fetchDataForPreviousScreen() { return {}; }
    virtual LoginScreenData fetchDataForLoginScreen() { return {}; }
    /// Builds and themes the page's views; the variant calls it right after making the page.
    virtual void setupUI() {}
    /// The page's action for a tap on the enabled bar.
    virtual void continueViewDidTouch() {}
    /// Sets up the bar once, right after it is made (title, enabled state).
    virtual void configure(ContinueView& /*continueView*/) {}

    /// The page's continue bar, made on first use: this page is its delegate, its tap runs
    /// continueViewDidTouch(), and configure() sets it up once.
    ContinueView& continueView();
    /// The bar when it was made already.
    const std::shared_ptr<ContinueView>& continueViewIfMade() const { return continueView_; }
    /// The root view that docks the bar; none when the page's root view does not.
    std::shared_ptr<ViewWithStickingBottomView> viewWithContinueView() const { return viewWithContinueView_.lock(); }

    /// The skip and complete-later rule of the pages that offer going on without signing in:
    /// reports the tap, then gets a guest session from the auth API layer (also when no user
    /// token is stored yet: the shopper is never left on a dead button) and, once it is there,
    /// saves the sign-up type "anonymous" and runs `then`. A failure shows the error and keeps
    /// the shopper on the page with the stored secret untouched.
    void continueAsGuest(std::function<void()> then);

    bool canBecomeFirstResponder() const override { return true; }

    // ContinueViewDelegate: "continue_button_active" on enabling, "continue_button_click" on a tap.
    void continueViewDidChangeState(ContinueView& view, bool isEnabled) override;
    void continueViewDidPress(ContinueView& view) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // What the variant copies into the page before setupUI().
    std::string email;
    bool state = false;
    bool enableBackButton = false;
    bool unsupportedAddress = false;
    std::optional<std::string> savedEmail;

    /// The login variant, held weakly.
    std::weak_ptr<LoginScreensCustomisationDataSource> customizationDataSource;
    /// The walk-through container, held weakly.
    std::weak_ptr<LoginViewDelegate> delegate;

private:
    void sendContinueButtonEvent(bool clicked);

    std::shared_ptr<ContinueView> continueView_;
    std::weak_ptr<ViewWithStickingBottomView> viewWithContinueView_;
};

}  // namespace kartova
