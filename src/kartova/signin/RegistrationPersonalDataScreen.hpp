#pragma once

#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;

/// The registration step for the shopper's first and family names (and the identity number,
/// which the layout keeps hidden). Names are checked as typed and when a field is left; Continue
/// checks both again, stores them trimmed in the registration data and asks the walk-through for
/// the next step. It sends nothing itself. Each page keeps its own validity flags. Main thread.
class RegistrationPersonalDataScreen : public KovaLoginFormScreen {
public:
    RegistrationPersonalDataScreen() : KovaLoginFormScreen(KeyboardLift::asGiven, true) {}

    const char* typeName() const override { return "RegistrationPersonalDataScreen"; }
    LoginScreens screen() const override { return LoginScreens::RegistrationPersonalDataScreen; }
    bool backButtonEnabled() const override { return true; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void continueViewDidTouch() override;
    void backButtonDidPressed() override;
    /// "ENABLE_BACK_BUTTON": the page before comes back with its back button.
    LoginScreenData fetchDataForPreviousScreen() override;

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    /// Each stores its result in this page's flag and, when asked to, shows the field's error.
    bool validateFirstName(bool showError);
    bool validateFamilyName(bool showError);
    bool validatePassportID(bool showError);
    bool isFirstNameValid() const { return isFirstNameValid_; }
    bool isFamilyNameValid() const { return isFamilyNameValid_; }

    /// Checks both names (errors shown, a wrong field shakes), stores them and moves on.
    void goNext();

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<MaterialDesignTextField> firstNameField;
    std::shared_ptr<MaterialDesignTextField> familyNameField;
    std::shared_ptr<MaterialDesignTextField> passportIDField;
    /// The visible fields in screen order.
    std::vector<std::shared_ptr<MaterialDesignTextField>> textFields;
    bool needsBecomeFirstResponder = true;
    ui::Float stackSpacing() const { return stackSpacing_; }

private:
    void checkForData();
    bool validateName(MaterialDesignTextField& field, bool& flag, const char* errorKey, bool showError);
    std::vector<ui::Responder*> formResponders() const override;

    bool isFirstNameValid_ = false;
    bool isFamilyNameValid_ = false;
    bool isPassportIDValid_ = false;
    ui::Float stackSpacing_ = 40;
};

}  // namespace kartova
