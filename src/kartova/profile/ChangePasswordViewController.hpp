#pragma once

#include "kartova/elements/base/KeyboardManagedViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>

namespace kartova {

class LoadingButton;
class MaterialDesignTextField;

/// The modal screen on which the shopper replaces the account's password: the current one, the
/// new one and the new one again, each with an eye that shows or hides it. The form is checked
/// here (all filled, the repeat equal to the new one); the server judges the new password. A
/// change the server accepts closes the screen; a refusal or a failed request shows the
/// server's message under the current password and leaves the form as it was. While a change
/// is on its way nothing else is sent. Main thread.
class ChangePasswordViewController : public KeyboardManagedViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* storyboardName = "ChangePasswordViewController";
    static constexpr const char* identifier = "changePasswordViewController";
    /// The screen under its storyboard name and identifier.
    static void registerScreens(ui::ScreenRegistry& registry);

    const char* typeName() const override { return "ChangePasswordViewController"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<MaterialDesignTextField> oldPasswordTextField;
    std::shared_ptr<MaterialDesignTextField> newPasswordTextField;
    std::shared_ptr<MaterialDesignTextField> confirmNewPasswordTextField;
    std::shared_ptr<LoadingButton> submitButton;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::Button> oldPasswordSecureInput;
    std::shared_ptr<ui::Button> newPasswordSecureInput;
    std::shared_ptr<ui::Button> confirmPasswordSecureInput;
    /// The panel that holds the form.
    std::shared_ptr<ui::View> mainView;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    /// The panel's offset from the centre, moved by the keyboard handling.
    void setConstraintConstant(ui::Float constant) override;
    ui::Float getConstraintConstant() const override { return centerConstraint_; }

    void sumbitButtonAction();
    void cancelButtonAction();
    void toggleOldPasswordSecureInput();
    void toggleNewPasswordSecureInput();
    void toggleConfirmPasswordSecureInput();

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    /// Whether the whole form may be sent.
    bool validate();
    /// The check of one field, with its error display.
    bool validate(MaterialDesignTextField& field);
    /// True while a change is on its way.
    bool isSending() const { return sending_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void setupUI();
    void setupTextField(MaterialDesignTextField& field, const char* themeKey, const char* placeholderKey);
    void setupSecureInput(ui::Button& eye, MaterialDesignTextField& field, void (ChangePasswordViewController::*toggle)());
    void toggle(MaterialDesignTextField& field, ui::Button& eye);
    /// Fades the field's eye in while it has text, out (and untouchable) while it is empty.
    void updateEye(MaterialDesignTextField& field);
    void setSubmitEnabled(bool enabled);
    ui::Button* eyeOf(const ui::TextField& field) const;
    void endEditingIfNeeded();

    ui::Float centerConstraint_ = 0;
    bool sending_ = false;
};

}  // namespace kartova
