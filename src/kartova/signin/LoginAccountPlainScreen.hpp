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

/// The walk-through page where a shopper whose address an earlier page took signs in with the
/// password alone: the address read-only with a check mark, the password with a show/hide
/// button, the forgot-password way and the Continue bar. The address is sent trimmed and
/// lower-cased, the password as typed and not kept after the answer. Refused credentials show
/// under the field (401 and 404 as a wrong password, 491 as a refused sign-in), every other
/// failure as the server-error toast. Main thread only.
class LoginAccountPlainScreen : public KovaLoginFormScreen {
public:
    LoginAccountPlainScreen() : KovaLoginFormScreen(KeyboardLift::clearOfBar) {}

    const char* typeName() const override { return "LoginAccountPlainScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginAccountPlainScreen; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void backButtonDidPressed() override;
    /// "EMAIL": the address shown.
    LoginScreenData fetchDataForForgotPasswordScreen() override;
    void continueViewDidTouch() override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    bool validate(const std::string& password, bool showingError);
    void forgetPasswordAction();

    std::shared_ptr<ui::ImageView> checkmarkImageView;
    std::shared_ptr<ui::Label> emailLabel;
    std::shared_ptr<MaterialDesignTextField> passwordTextField;
    std::shared_ptr<ui::Button> forgotPasswordButton;

private:
    void setupPasswordTextField();
    void setupForgetPasswordButton();
    void checkForData();
    void login();
    void handle(const std::optional<KovaError>& error, std::optional<int> errorCode);

    std::vector<ui::Responder*> formResponders() const override;
};

}  // namespace kartova
