#pragma once

#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The password-reset page: a title, a short explanation and the e-mail field. Continue (or
/// Done) asks the backend to e-mail a reset code to the address, trimmed and lower-cased; once it
/// accepted, the walk-through moves on with the address ("EMAIL") and "SIGNAL". A refused or
/// failed request shows under the field. Main thread only.
class LoginForgotPasswordScreen : public KovaLoginFormScreen {
public:
    LoginForgotPasswordScreen() : KovaLoginFormScreen(KeyboardLift::clearOfAccessory) {}

    const char* typeName() const override { return "LoginForgotPasswordScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginForgotPasswordScreen; }
    bool backButtonEnabled() const override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void applyCustomization() override;
    void configure(ContinueView& continueView) override;
    void continueViewDidTouch() override;
    void backButtonDidPressed() override;
    /// "EMAIL" (as sent) and, once an address passed the check, "SIGNAL" true.
    LoginScreenData fetchDataForNextScreen() override;
    /// "EMAIL" and "ENABLE_BACK_BUTTON" true.
    LoginScreenData fetchDataForPreviousScreen() override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    bool validateEmail(bool showError);
    void makeFirstResponder();
    std::optional<bool> emailSentState() const { return emailSentState_; }

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<MaterialDesignTextField> emailField;

private:
    void configureEmailField();
    void sendRequest();
    void nextScreen();
    std::vector<ui::Responder*> formResponders() const override;

    std::optional<bool> emailSentState_;
    ui::Float stackSpacing_ = 40;
    bool sending_ = false;
};

}  // namespace kartova
