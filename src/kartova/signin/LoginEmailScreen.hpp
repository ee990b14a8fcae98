#pragma once

#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The walk-through page where a shopper types an e-mail address: the Continue bar asks the
/// backend whether an account with it exists and hands the answer to the login variant
/// ("K_SEGUE_NUMBER" 0: it exists, 1: it does not), which opens the password page or the
/// registration. The address is checked, stored and sent trimmed and lower-cased. A failed
/// check with the backend shows the server-error toast. Skip goes on as a guest. Main thread only.
class LoginEmailScreen : public KovaLoginFormScreen {
public:
    LoginEmailScreen() : KovaLoginFormScreen(KeyboardLift::clearOfBar) {}

    const char* typeName() const override { return "LoginEmailScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginEmailScreen; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void configure(ContinueView& continueView) override;
    void continueViewDidTouch() override;
    void backButtonDidPressed() override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    /// The address rule; shows the field's error when asked (never hides one).
    bool validate(const std::string& email, bool showingError);
    void skipTapped();

    std::shared_ptr<MaterialDesignTextField> emailTextField;
    std::shared_ptr<ui::Button> skipButton;

private:
    void setupEmailTextField();
    void setupSkipButton();
    void checkForData();
    void continueToNextScreen();

    std::vector<ui::Responder*> formResponders() const override;

    bool asking_ = false;
    rx::DisposablePtr existsRequest_;
};

}  // namespace kartova
