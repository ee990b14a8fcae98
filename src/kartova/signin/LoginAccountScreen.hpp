#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The walk-through page where a shopper signs in with e-mail and password. From top to bottom:
/// a welcome image, the title, a note that a new password was sent (after a reset), the two
/// fields, the forgot-password, registration and skip buttons; the Continue bar signs in.
/// The address is checked and sent trimmed and lower-cased, the password exactly as typed; the
/// credentials are not kept once the request has answered. A refused password shows under the
/// password field, every other failure (no answer, a server error) as a toast. Main thread only.
class LoginAccountScreen : public KovaLoginFormScreen {
public:
    LoginAccountScreen() : KovaLoginFormScreen(KeyboardLift::clearOfBar) {}

    /// Answers that mean the address or password is wrong (not that the service failed).
    static bool isRefusal(std::optional<int> code) { return code == 401 || code == 491 || code == 404; }

    const char* typeName() const override { return "LoginAccountScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginAccountScreen; }
    std::optional<AnalyticsContext> analyticsContext() const override {
        return AnalyticsContext{AnalyticsEvent::Screen::login};
    }
    bool backButtonEnabled() const override { return enableBackButton; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void backButtonDidPressed() override;
    /// "EMAIL": the e-mail field's text as typed (the reset page checks it itself).
    LoginScreenData fetchDataForForgotPasswordScreen() override;
    void continueViewDidTouch() override;
    void configure(ContinueView& continueView) override;

    /// While the keyboard is up the picture and the registration way step aside.
    void setConstraintConstant(ui::Float constant) override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    /// Each stores its result in this page's flags (never shared with another page) and, when
    /// asked to, shows the field's error.
    bool validateEmail(bool showError);
    bool validatePassword(bool showError);
    bool isEmailValid() const { return isEmailValid_; }
    bool isPasswordValid() const { return isPasswordValid_; }

    // Actions.
    void registerUser();
    void didTapForgotPassword();
    void tapSkip();

    std::shared_ptr<ui::ImageView> welcomeImage;
    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> passwordSuccessfullySentLabel;
    std::shared_ptr<MaterialDesignTextField> emailField;
    std::shared_ptr<MaterialDesignTextField> passwordField;
    std::shared_ptr<ui::Button> forgotPasswordButton;
    std::shared_ptr<ui::Button> registrationButton;
    std::shared_ptr<ui::Button> skipButton;
    std::shared_ptr<ui::View> textStackView;

    /// Copied from `state` by setupUI(): the password field takes the keyboard on appearing.
    bool emailSent = false;
    /// Layout values set by the screen's size class.
    ui::Float stackSpacing() const { return stackSpacing_; }
    ui::Float imageHeight() const { return imageHeight_; }
    ui::Float passwordSentHeight() const { return passwordSentHeight_; }

private:
    void configurateConstraint();
    void initWelcomeImage();
    void initTopLabel();
    void configuratePasswordSentLabel();
    void initEmailField();
    void initPasswordField();
    void initRegistrationButton();
    void initSkipButton();
    void initForgotPasswordButton();
    void checkForData();
    void doLogin();
    void sendLogin(const std::string& email, const std::string& password);
    void handle(const std::optional<KovaError>& error, std::optional<int> errorCode);
    void handleSuccess();
    void reportEmailLoginEvent(bool success);
    void updateContinueState();
    std::vector<ui::Responder*> formResponders() const override;

    bool isEmailValid_ = false;
    bool isPasswordValid_ = false;
    ui::Float stackSpacing_ = 15;
    ui::Float imageHeight_ = 150;
    ui::Float passwordSentHeight_ = 0;
};

}  // namespace kartova
