#pragma once

#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The step after the reset request: the shopper types the e-mailed code and a new password
/// (at least 8 characters with a digit). Continue sends both for the address the reset was asked
/// for; once the backend took them the walk-through moves on to the sign-in. A refused code shows
/// under the code field, any other failure as the server-error toast. Resend asks for a new code.
/// The password is never kept outside its field. Main thread only.
class LoginNewPasswordScreen : public KovaLoginFormScreen {
public:
    LoginNewPasswordScreen() : KovaLoginFormScreen(KeyboardLift::clearOfBar) {}

    const char* typeName() const override { return "LoginNewPasswordScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginNewPasswordScreen; }
    bool backButtonEnabled() const override { return true; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void continueViewDidTouch() override;
    void backButtonDidPressed() override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    bool validate(const std::string& password, bool showingError);
    void resendForgetPasswordCode();
    /// The address the code was sent to: the one handed over, else the one the walk-through holds.
    std::string resetAddress() const;

    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<MaterialDesignTextField> enterCodeTextField;
    std::shared_ptr<MaterialDesignTextField> enterNewPasswordTextField;
    std::shared_ptr<ui::Button> resendCodeButton;

private:
    void setupDescriptionLabel();
    void setupEnterCodeTextField();
    void setupResentCodeButton();
    void updateContinueState();
    void submit();

    std::vector<ui::Responder*> formResponders() const override;

    bool sending_ = false;
};

}  // namespace kartova
