#pragma once

#include "kartova/signin/KovaLoginScreen.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The guest-message page: tells a shopper who goes on without signing in what that means, and
/// lets them into the application as a guest. The last page of its branch.
class LoginScreenWithMessageForAnonymousUser : public KovaLoginScreen {
public:
    const char* typeName() const override { return "LoginScreenWithMessageForAnonymousUser"; }
    LoginScreens screen() const override { return LoginScreens::LoginScreenWithMessageForAnonymousUser; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void setupUI() override;
    /// Titled from the page's texts and enabled from the start: there is nothing to fill in.
    void configure(ContinueView& continueView) override;
    /// Into the application as a guest; when the shopper is in it already, the walk-through
    /// closes instead.
    void continueViewDidTouch() override;

    std::shared_ptr<ui::Label> welcomeMessage;
    std::shared_ptr<ui::Label> welcomeLabel;
    std::shared_ptr<ui::ImageView> welcomeImageView;
};

/// A splash-like welcome page with the text logo that moves on by itself two seconds after each
/// appearance. No login variant builds it.
class LoginWelcomeScreen : public KovaLoginScreen {
public:
    static constexpr double kMoveOnSeconds = 2.0;
    const char* typeName() const override { return "LoginWelcomeScreen"; }
    LoginScreens screen() const override { return LoginScreens::None; }
    bool prefersStatusBarHidden() const override { return true; }

    /// A plain root view: the page moves on by itself and shows no continue bar.
    void loadView() override { ui::ViewController::loadView(); }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<ui::ImageView> textLogoImage;
};

}  // namespace kartova
