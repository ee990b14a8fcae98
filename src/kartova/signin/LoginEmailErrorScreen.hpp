#pragma once

#include "kartova/signin/KovaLoginScreen.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

class LoadingButton;

/// The walk-through page shown when a social sign-in found no e-mail address (code 400): an
/// envelope, the message and two ways on: sign in by e-mail and password instead, or complete
/// later as a guest. The Continue bar has no part here. Main thread only.
class LoginEmailErrorScreen : public KovaLoginScreen {
public:
    const char* typeName() const override { return "LoginEmailErrorScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginEmailErrorScreen; }
    bool backButtonEnabled() const override { return enableBackButton; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void setupUI() override;
    void backButtonDidPressed() override;

    void loginEmailAction();
    /// A guest session, then the variant's page for guests.
    void skipAction();

    std::shared_ptr<ui::Button> completeLaterButton;
    std::shared_ptr<LoadingButton> loginEmailButton;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::ImageView> emailImage;
    std::shared_ptr<ui::View> stackView;

private:
    void initEmailButton();
    void initCompleteLaterButton();
    void initMessageLabel();
};

}  // namespace kartova
