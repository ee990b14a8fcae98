#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {

class LoadingButton;

/// The walk-through page with the ways in: sign-in with the social account, sign-in with
/// e-mail, and completing the sign-in later as a guest (a Google button is built and styled like
/// the others but always hidden). A successful social sign-in hands over to the launch manager;
/// the other two tell the container, which asks the login variant for the page that follows.
/// Main thread only.
class LoginOptionsScreen : public KovaLoginScreen {
public:
    const char* typeName() const override { return "LoginOptionsScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginOptionsScreen; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void setupUI() override;
    void applyCustomization() override;
    /// "ENABLE_BACK_BUTTON" true, and the handed-in e-mail when there is one.
    LoginScreenData fetchDataForNextScreen() override;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<LoadingButton> loginGmailButton;
    std::shared_ptr<LoadingButton> loginFacebookButton;
    std::shared_ptr<ui::Label> privacyLabel;
    std::shared_ptr<ui::View> separatorView;
    std::shared_ptr<LoadingButton> loginEmailButton;
    std::shared_ptr<ui::Button> completeLaterButton;
    std::shared_ptr<ui::Label> separatorTextLabel;
    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::Label> infoLabel;
    /// The picture's size (the width and height its layout keeps).
    ui::Size imageSize{120, 125};
    /// The social sign-in presented from this page: true once the backend signed the shopper in.
    /// The shared social sign-in service unless replaced.
    std::function<rx::SignalProducer<bool, KovaError>(std::shared_ptr<ui::ViewController>)> socialSignIn;

private:
    void initSignInButton(LoadingButton& button, const char* title, const char* image, const char* background,
                          const char* titleColor);
    void initCompleteLaterButton();
    void initSeparatorView();
    void initSeparatorLabel();
    void initTextLabel(ui::Label& label, const char* text, const char* color, const char* font);
    void loginEmailAction();
    void loginFacebookAction();
    void handleFacebookError(const KovaError& error);
    void socialSignInFinished(bool success);
    void skipAction();
    void reportFacebookLoginEvent(bool success);
    void stopSocialSpinner(bool shake);

    /// Share of half the shorter side that rounds the sign-in buttons' corners.
    double roundness_ = 1;
    rx::DisposablePtr socialLogin_;
};

}  // namespace kartova
