#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/ScrollView.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The one-page registration: first and last name, a password, the agreement and the
/// membership box that asks for the identity number. Continue checks every field again (the
/// bar's state is only a hint), stores the names trimmed, the password as typed and the identity
/// number, and runs the variant's sign-up; only a true answer opens the application for the new
/// account, anything else shows the registration failure. Each page keeps its own validity
/// flags. Main thread only.
class RegistrationCombinedScreen : public KovaLoginFormScreen, public ui::ScrollViewDelegate {
public:
    RegistrationCombinedScreen();
    ~RegistrationCombinedScreen() override;
    const char* typeName() const override { return "RegistrationCombinedScreen"; }
    LoginScreens screen() const override { return LoginScreens::RegistrationCombinedScreen; }
    bool backButtonEnabled() const override { return true; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    /// A drag of the form closes the keyboard, as a touch on it does.
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;

    void setupUI() override;
    void applyCustomization() override;
    void continueViewDidTouch() override;
    void backButtonDidPressed() override;
    LoginScreenData fetchDataForPreviousScreen() override;

    ui::Float getConstraintConstant() const override;
    void setConstraintConstant(ui::Float constant) override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    /// Checks one field by its rule; with `showError` a wrong one says why.
    bool validate(MaterialDesignTextField& field, bool showError);
    /// Every visible field valid (the identity number only while the membership box is ticked).
    bool isComplete() const;
    /// The visible fields in screen order.
    std::vector<std::shared_ptr<MaterialDesignTextField>> textFields() const;

    void goNext();
    void tapAgree();
    void tapMembership();
    bool isSigningUp() const { return signingUp_; }

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<MaterialDesignTextField> firstNameField;
    std::shared_ptr<MaterialDesignTextField> familyNameField;
    std::shared_ptr<MaterialDesignTextField> passwordField;
    std::shared_ptr<MaterialDesignTextField> passportIDField;
    std::shared_ptr<ui::Label> bottomLabel;
    std::shared_ptr<ui::Button> agreementButton;
    std::shared_ptr<ui::Button> membershipButton;

private:
    void closeKeyboardFromTouch();
    void checkForData();
    void updateContinueState();
    void setSigningUp(bool busy);
    bool& flagOf(const MaterialDesignTextField& field);
    std::vector<ui::Responder*> responders() const;

    bool firstNameValid_ = false;
    bool familyNameValid_ = false;
    bool passwordValid_ = false;
    bool passportValid_ = false;
    bool otherValid_ = false;
    bool signingUp_ = false;
    // The keyboard handling's constant and the scroll position it became: read back while the
    // form still stands there, so that the handling sees what it set.
    ui::Float keptConstant_ = 0;
    bool formDragged_ = false;
    /// Half the docked Continue bar, which rides on the keyboard over the form's bottom.
    ui::Float halfAccessoryHeight() const;
};

}  // namespace kartova
