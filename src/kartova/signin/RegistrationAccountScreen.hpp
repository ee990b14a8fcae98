#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The registration step where a new shopper chooses the account: e-mail address and password
/// (at least the minimum length, with a digit), and the newsletter agreement. Continue checks
/// both fields, asks the backend whether the address is taken (the bar keeps its loading state
/// until it answers), stores the account in the registration data (address trimmed and
/// lower-cased, password as typed, as the sign-in sends them) and then either signs up (when the
/// variant ends the registration here) or moves on. Each page keeps its own validity flags.
/// Main thread only.
class RegistrationAccountScreen : public KovaLoginFormScreen {
public:
    RegistrationAccountScreen() : KovaLoginFormScreen(KeyboardLift::asGiven, true) {}

    const char* typeName() const override { return "RegistrationAccountScreen"; }
    LoginScreens screen() const override { return LoginScreens::RegistrationAccountScreen; }
    bool backButtonEnabled() const override { return true; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    /// The base's placement, then a layout pass: what the keyboard's bar covers is faded anew.
    void centerTextField() override;

    void setupUI() override;
    void backButtonDidPressed() override;
    void continueViewDidTouch() override;
    void configure(ContinueView& continueView) override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    bool validateEmail(bool showError);
    bool validatePassword();
    bool isEmailValid() const { return isEmailValid_; }
    bool isPasswordValid() const { return isPasswordValid_; }

    /// Continue: checks, asks whether the address is taken, stores the account, goes on.
    void goNext();
    void tapAgree();
    /// The button's pictures are theme images here, not element looks.
    void toggleSecureInput() override;
    /// The address is taken: the e-mail field says so; a tap on that text goes back a page.
    void showMessageForUsernameExist();
    void goToLoginScreen();

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<MaterialDesignTextField> emailField;
    std::shared_ptr<MaterialDesignTextField> passwordField;
    std::shared_ptr<ui::View> textStackView;
    std::shared_ptr<ui::Label> bottomLabel;
    std::shared_ptr<ui::Button> agreementButton;
    /// The password rule, shown under the password from its first edit on.
    std::shared_ptr<ui::Label> helperText;
    std::vector<std::shared_ptr<MaterialDesignTextField>> textFields;
    bool needsBecomeFirstResponder = true;
    /// Whether a user-exists question is waiting for the backend.
    bool isChecking() const { return checking_; }

private:
    void initTopLabel();
    void initFields();
    void initAgreementButton();
    void initSecureInputButton();
    void checkForData();
    void showPasswordHelperText();
    void setBusy(bool busy);
    void checkedAvailable(const std::string& email, const std::string& password);
    void serverCheckFailed(const KovaError& error);
    void updateContinueState();
    std::vector<ui::Responder*> formResponders() const override;

    bool isEmailValid_ = false;
    bool isPasswordValid_ = false;
    bool checking_ = false;
    ui::Float stackSpacing_ = 40;
};

}  // namespace kartova
