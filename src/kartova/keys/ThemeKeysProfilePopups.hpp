#pragma once

// Theme keys of the profile popups, the contact picker and the comment line.

namespace kartova {

struct EditUserPopupTheme {
    static constexpr const char* femaleGenderColor = "UserEditPopup.FemaleGenderColor";
    static constexpr const char* maleGenderColor = "UserEditPopup.MaleGenderColor";
    static constexpr const char* notMentionedColor = "UserEditPopup.NotMentionedGenderColor";
    static constexpr const char* firstNameTextColor = "UserEditPopup.FirstNameTextColor";
    static constexpr const char* firstNamePlaceholderColor =
        "UserEditPopup.FirstNamePlaceholderColor";
    static constexpr const char* firstNameActiveBorderColor =
        "UserEditPopup.FirstNameActiveBorderColor";
    static constexpr const char* firstNameInactiveBorderColor =
        "UserEditPopup.FirstNameInactiveBorderColor";
    static constexpr const char* lastNameTextColor = "UserEditPopup.LastNameTextColor";
    static constexpr const char* lastNamePlaceholderColor =
        "UserEditPopup.LastNamePlaceholderColor";
    static constexpr const char* lastNameActiveBorderColor =
        "UserEditPopup.LastNameActiveBorderColor";
    static constexpr const char* lastNameInactiveBorderColor =
        "UserEditPopup.LastNameInactiveBorderColor";
    static constexpr const char* infixNameTextColor = "UserEditPopup.InfixNameTextColor";
    static constexpr const char* infixNamePlaceholderColor =
        "UserEditPopup.InfixNamePlaceholderColor";
    static constexpr const char* infixNameActiveBorderColor =
        "UserEditPopup.InfixNameActiveBorderColor";
    static constexpr const char* infixNameInactiveBorderColor =
        "UserEditPopup.InfixNameInactiveBorderColor";
    static constexpr const char* emailAddressTextColor = "UserEditPopup.EmailAddressTextColor";
    static constexpr const char* emailAddressPlaceholderColor =
        "UserEditPopup.EmailAddressPlaceholderColor";
    static constexpr const char* emailAddressActiveBorderColor =
        "UserEditPopup.EmailAddressActiveBorderColor";
    static constexpr const char* emailAddressInactiveBorderColor =
        "UserEditPopup.EmailAddressInactiveBorderColor";
    static constexpr const char* passportIDTextColor = "UserEditPopup.PassportIDTextColor";
    static constexpr const char* passportIDPlaceholderColor =
        "UserEditPopup.PassportIDPlaceholderColor";
    static constexpr const char* passportIDActiveBorderColor =
        "UserEditPopup.PassportIDActiveBorderColor";
    static constexpr const char* passportIDInactiveBorderColor =
        "UserEditPopup.PassportIDInactiveBorderColor";
    static constexpr const char* birthDateTextColor = "UserEditPopup.BirthDateTextColor";
    static constexpr const char* birthDatePlaceholderColor =
        "UserEditPopup.BirthDatePlaceholderColor";
    static constexpr const char* birthDateActiveBorderColor =
        "UserEditPopup.BirthDateActiveBorderColor";
    static constexpr const char* birthDateInactiveBorderColor =
        "UserEditPopup.BirthDateInactiveBorderColor";
    static constexpr const char* ageWarningMessageLabelTextColor =
        "UserEditPopup.InfoLabelTextColor";
    static constexpr const char* firstNameTextFont = "UserEditPopup.FirstNameTextFont";
    static constexpr const char* firstNamePlaceholderFont =
        "UserEditPopup.FirstNamePlaceholderFont";
    static constexpr const char* lastNameTextFont = "UserEditPopup.LastNameTextFont";
    static constexpr const char* lastNamePlaceholderFont = "UserEditPopup.LastNamePlaceholderFont";
    static constexpr const char* infixNameTextFont = "UserEditPopup.InfixNameTextFont";
    static constexpr const char* infixNamePlaceholderFont =
        "UserEditPopup.InfixNamePlaceholderFont";
    static constexpr const char* emailAddressTextFont = "UserEditPopup.EmailAddressTextFont";
    static constexpr const char* emailAddressPlaceholderFont =
        "UserEditPopup.EmailAddressPlaceholderFont";
    static constexpr const char* passportIDTextFont = "UserEditPopup.PassportIDTextFont";
    static constexpr const char* passportIDPlaceholderFont =
        "UserEditPopup.PassportIDPlaceholderFont";
    static constexpr const char* birthDateTextFont = "UserEditPopup.BirthDateTextFont";
    static constexpr const char* birthDatePlaceholderFont =
        "UserEditPopup.BirthDatePlaceholderFont";
    static constexpr const char* ageWarningMessageLabelTextFont = "UserEditPopup.InfoLabelTextFont";
    static constexpr const char* facebookSingInImage = "UserEditPopup.FacebookSingInImage";
    static constexpr const char* googleSignInImage = "UserEditPopup.GoogleSignInImage";
    static constexpr const char* maleGenderImage = "UserEditPopup.MaleGenderImage";
    static constexpr const char* femaleGenderImage = "UserEditPopup.FemaleGenderImage";
    static constexpr const char* notMentionedGenderImage = "UserEditPopup.NotMentionedGenderImage";
};

}  // namespace kartova

namespace kartova::keys::theme {

struct MemebershipPopupScreen {
    static constexpr const char* passwordFieldBorderInactiveColor =
        "MembershipPopup.PasswordFieldBorderInactiveColor";
    static constexpr const char* passwordFieldBorderActiveColor =
        "MembershipPopup.PasswordFieldBorderActiveColor";
    static constexpr const char* userNameFieldBorderInactiveColor =
        "MembershipPopup.UserNameFieldBorderInactiveColor";
    static constexpr const char* userNameFieldBorderActiveColor =
        "MembershipPopup.UserNameFieldBorderActiveColor";
    static constexpr const char* passwordFieldTextColor = "MembershipPopup.PasswordFieldTextColor";
    static constexpr const char* passwordFieldPlaceholderColor =
        "MembershipPopup.PasswordFieldPlaceholderColor";
    static constexpr const char* userNameFieldTextColor = "MembershipPopup.UserNameFieldTextColor";
    static constexpr const char* forgetPasswordButtonTextColor =
        "MembershipPopup.ForgetPasswordButtonTextColor";
    static constexpr const char* retailerTitleLabelTextColor =
        "MembershipPopup.RetailerTitleLabelTextColor";
    static constexpr const char* alreadyVerifiedLabelTextColor =
        "MembershipPopup.AlreadyVerifiedLabelTextColor";
    static constexpr const char* alreadyVerifiedContainerBackgroundColor =
        "MembershipPopup.AlreadyVerifiedContainerBackgroundColor";
    static constexpr const char* passwordFieldTextFont = "MembershipPopup.PasswordFieldTextFont";
    static constexpr const char* passwordFieldPlaceholderFont =
        "MembershipPopup.PasswordFieldPlaceholderFont";
    static constexpr const char* userNameFieldTextFont = "MembershipPopup.UserNameFieldTextFont";
    static constexpr const char* userNameFieldPlaceholderFont =
        "MembershipPopup.UserNameFieldPlaceholderFont";
    static constexpr const char* alreadyVerifiedLabelTextFont =
        "MembershipPopup.AlreadyVerifiedLabelTextFont";
    static constexpr const char* retailerTitleLabelTextFont =
        "MembershipPopup.RetailerTitleLabelTextFont";
    static constexpr const char* forgetPasswordButtonFont =
        "MembershipPopup.ForgetPasswordButtonFont";
};

struct PreferencesPopup {
    static constexpr const char* cellLabelTextColor = "PreferencesPopup.CellLabelTextColor";
    static constexpr const char* headerLabelTextColor = "PreferencesPopup.HeaderLabelTextColor";
    static constexpr const char* trackOnTintColor = "PreferencesPopup.TrackOnTintColor";
    static constexpr const char* cellLabelTextFont = "PreferencesPopup.CellLabelTextFont";
    static constexpr const char* headerLabelTextFont = "PreferencesPopup.HeaderLabelTextFont";
};

}  // namespace kartova::keys::theme

namespace kartova {

struct AddressPopupTheme {
    static constexpr const char* zipFieldTextColor = "AddressPopup.ZipFieldTextColor";
    static constexpr const char* zipFieldTextFont = "AddressPopup.ZipFieldTextFont";
    static constexpr const char* myLocationButton = "AddressPopup.MyLocationButton";
    static constexpr const char* textField = "AddressPopup.TextField";
    static constexpr const char* nameField = "AddressPopup.NameField";
    static constexpr const char* defaultSwitchColor = "AddressPopup.DefaultSwitchColor";
    static constexpr const char* defaultLabelColor = "AddressPopup.DefaultLabelColor";
    static constexpr const char* defaultLabelFont = "AddressPopup.DefaultLabelFont";
    static constexpr const char* infoTextSuccessColor = "AddressPopup.InfoTextSuccessColor";
    static constexpr const char* infoTextErrorColor = "AddressPopup.InfoTextErrorColor";
    static constexpr const char* infoTextFont = "AddressPopup.InfoTextFont";
    static constexpr const char* infoTextNoDeliveryIcon = "AddressPopup.InfoTextNoDeliveryIcon";
    static constexpr const char* addressesAutocompleteFont = "AddressPopup.AddressesAutocompleteFont";
    static constexpr const char* addressesAutocompleteBackgroundColor = "AddressPopup.AddressesAutocompleteBackgroundColor";
};

struct MaterialDesignTextFieldTheme {
    static constexpr const char* validImage = "MaterialDesignTextField.ValidImage";
    static constexpr const char* invalidImage = "MaterialDesignTextField.InvalidImage";
};

}  // namespace kartova

namespace kartova::keys::theme {

struct ShareContact {
    static constexpr const char* titleLabelTextColor = "ShareContact.TitleLabelTextColor";
    static constexpr const char* cellLabelTextColor = "ShareContact.CellLabelTextColor";
    static constexpr const char* cellLabelWithLettersTextColor =
        "ShareContact.CellLabelWithLettersTextColor";
    static constexpr const char* titleLabelBackgroundColor =
        "ShareContact.TitleLabelBackgroundColor";
    static constexpr const char* cirleLabelTextFont = "ShareContact.CirleLabelTextFont";
    static constexpr const char* separatorColor = "ShareContact.SeparatorColor";
    static constexpr const char* selectedBorderColor = "ShareContact.SelectedBorderColor";
    static constexpr const char* phoneLabelFont = "ShareContact.PhoneLabelFont";
    static constexpr const char* phoneLabelColor = "ShareContact.PhoneLabelColor";
    static constexpr const char* titleLabelTextFont = "ShareContact.TitleLabelTextFont";
    static constexpr const char* cellLabelWithLettersTextFont =
        "ShareContact.CellLabelWithLettersTextFont";
    static constexpr const char* checkmarkImage = "ShareContact.CheckmarkImage";
};

}  // namespace kartova::keys::theme

namespace kartova {

struct CommentThemes {
    static constexpr const char* commentImage = "CommentLabel.CommentImage";
};

}  // namespace kartova
