#pragma once

#include "kartova/slots/LaunchScreensProtocol.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <vector>

namespace kartova {

class LoginViewsCustomizationProtocol;
class TitleView;

/// The one screen that hosts the sign-in and registration walk-through: a pager showing one page
/// at a time (the shopper cannot swipe; only the container changes pages), a navigation bar with
/// a title view and a back button that fades in while the page on screen has a page before it.
/// It never decides what comes next: the active login variant does, and when the variant names
/// no further page, the launch manager ends the walk-through. Main thread only.
class LoginViewController : public KovaViewController, public LoginViewDelegate, public LoginScreen {
public:
    static constexpr const char* kStoryboard = "KartovaMain";
    static constexpr const char* kIdentifier = "LoginViewController";
    static constexpr double kBackButtonFade = 0.3;

    const char* typeName() const override { return "LoginViewController"; }

    /// Start with the variant's registration page.
    bool launchFromRegistration = false;
    /// Start with the variant's page after an expired session.
    bool launchFromSessionExpired = false;
    void setLaunchFromSessionExpired(bool fromSessionExpired) override { launchFromSessionExpired = fromSessionExpired; }
    void setLaunchFromRegistration(bool fromRegistration) override { launchFromRegistration = fromRegistration; }

    /// The pages on show (one, or none before the first page arrives).
    std::vector<std::shared_ptr<KovaLoginScreen>> pages() const;
    /// The page on show, if any.
    std::shared_ptr<KovaLoginScreen> currentPage() const;
    const std::shared_ptr<ui::PageViewController>& pageController() const { return pageController_; }
    const std::shared_ptr<TitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    bool buttonIsShown() const { return buttonIsShown_; }

    // LoginViewDelegate
    void nextScreen(KovaLoginScreen& from, const LoginScreenData& with) override;
    void previousScreen(KovaLoginScreen& from) override;
    void moveToForgotPasswordScreen(KovaLoginScreen& from) override;
    void goForward(std::shared_ptr<KovaLoginScreen> to) override;

    void goFirst();
    void goRegister();
    /// The bar's back action: the page on show decides.
    void backButtonDidTapped();
    /// Leaves the walk-through for the application the shopper came from: popped from its
    /// navigation controller, else dismissed by its parent; "Skipped registration" is logged
    /// once that is done.
    static void closeWalkThrough(ui::ViewController& from);
    /// The keychain holds a user token fetched after a verified phone number: a registered shopper.
    static bool holdsVerifiedPhoneToken();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return false; }
    ui::StatusBarStyle preferredStatusBarStyle() const override;

protected:
    /// Makes the pager below the navigation bar.
    virtual void initPagerController();

private:
    enum class Step { forward, back };
    std::shared_ptr<LoginViewsCustomizationProtocol> variant() const;
    void setupNavigationView();
    void makeBackButton();
    void show(std::shared_ptr<KovaLoginScreen> page, Step step);
    void pageDidChange(const std::shared_ptr<KovaLoginScreen>& page);
    void updateBackButton(KovaLoginScreen& page);
    void updateTitle(KovaLoginScreen& page);
    /// No page after this one: a shopper holding a verified phone token is launched as that
    /// registered user (profile loaded, never wiped); anyone else goes on as a guest, the launch
    /// manager opening the application or the walk-through closing when already in it.
    void endWalkThrough();
    /// When the variant's last request named a page it cannot build: logs it and, unless the
    /// shopper holds a verified phone token (whom the walk-through's end signs in), lets the
    /// shopper go on with the page on show and says true.
    bool stayForUnbuiltPage(const std::shared_ptr<LoginViewsCustomizationProtocol>& views);

    std::shared_ptr<ui::PageViewController> pageController_;
    std::shared_ptr<TitleView> titleView_;
    std::shared_ptr<ui::Button> backBtn_;
    bool buttonIsShown_ = false;
};

}  // namespace kartova
