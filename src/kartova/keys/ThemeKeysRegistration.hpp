#pragma once

// Theme keys of the guest-message screen and the registration steps.

namespace kartova::keys::theme {

struct MessageForAnonymousUser {
    static constexpr const char* welcomeImage =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.WelcomeImage";
    static constexpr const char* titleLabelTextFont =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.TitleLabelTextFont";
    static constexpr const char* titleLabelTextColor =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.TitleLabelTextColor";
    static constexpr const char* messageLabelTextFont =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.MessageLabelTextFont";
    static constexpr const char* messageLabelTextColor =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.MessageLabelTextColor";
};

struct RegistrationAccount {
    static constexpr const char* accountNameActiveBorderColor =
        "Login.WalkThroughScreen.RegistrationAccount.AccountNameActiveBorderColor";
    static constexpr const char* accountNameInactiveBorderColor =
        "Login.WalkThroughScreen.RegistrationAccount.AccountNameInactiveBorderColor";
    static constexpr const char* accountNameTextColor =
        "Login.WalkThroughScreen.RegistrationAccount.AccountNameTextColor";
    static constexpr const char* passwordActiveBorderColor =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordActiveBorderColor";
    static constexpr const char* passwordInactiveBorderColor =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordInactiveBorderColor";
    static constexpr const char* passwordSecureInputOnIconColor =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOnIconColor";
    static constexpr const char* passwordSecureInputOffIconColor =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOffIconColor";
    static constexpr const char* accountNameTextFont =
        "Login.WalkThroughScreen.RegistrationAccount.AccountNameTextFont";
    static constexpr const char* passwordSecureInputOnIcon =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOnIcon";
    static constexpr const char* passwordSecureInputOffIcon =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOffIcon";
};

struct RegistrationAddress {
    static constexpr const char* titleTextColor =
        "Login.WalkThroughScreen.RegistrationAddress.TitleTextColor";
    static constexpr const char* titleTextFont = "Login.WalkThroughScreen.RegistrationAddress.TitleTextFont";
    static constexpr const char* registrationPhaseTextColor =
        "Login.WalkThroughScreen.RegistrationAddress.RegistrationPhaseTextColor";
    static constexpr const char* registrationPhaseTextFont =
        "Login.WalkThroughScreen.RegistrationAddress.RegistrationPhaseTextFont";
};

struct RegistrationPersonalData {
    static constexpr const char* firstNameTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameTextColor";
    static constexpr const char* firstNamePlaceholderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNamePlaceholderColor";
    static constexpr const char* firstNameActiveBorderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameActiveBorderColor";
    static constexpr const char* firstNameInactiveBorderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameInactiveBorderColor";
    static constexpr const char* lastNameTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNameTextColor";
    static constexpr const char* lastNamePlaceholderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNamePlaceholderColor";
    static constexpr const char* lastNameActiveBorderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNameActiveBorderColor";
    static constexpr const char* lastNameInactiveBorderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNameInactiveBorderColor";
    static constexpr const char* passportIDTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDTextColor";
    static constexpr const char* passportIDPlaceholderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDPlaceholderColor";
    static constexpr const char* passportIDActiveBorderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDActiveBorderColor";
    static constexpr const char* passportIDInactiveBorderColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDInactiveBorderColor";
    static constexpr const char* titleTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.TitleTextColor";
    static constexpr const char* titleTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.TitleTextFont";
    static constexpr const char* agreementTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.AgreementTextColor";
    static constexpr const char* agreementTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.AgreementTextFont";
    static constexpr const char* registrationPhaseTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.RegistrationPhaseTextColor";
    static constexpr const char* registrationPhaseTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.RegistrationPhaseTextFont";
    static constexpr const char* passwordHelperTextColor =
        "Login.WalkThroughScreen.RegistrationPersonalData.PasswordHelperTextColor";
    static constexpr const char* firstNameTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameTextFont";
    static constexpr const char* firstNamePlaceholderFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNamePlaceholderFont";
    static constexpr const char* firstNameErrorFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameErrorFont";
    static constexpr const char* lastNameTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNameTextFont";
    static constexpr const char* lastNamePlaceholderFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNamePlaceholderFont";
    static constexpr const char* lastNameErrorFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.LastNameErrorFont";
    static constexpr const char* passportIDTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDTextFont";
    static constexpr const char* passportIDErrorFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDErrorFont";
    static constexpr const char* passportIDPlaceholderFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDPlaceholderFont";
    static constexpr const char* passwordHelperTextFont =
        "Login.WalkThroughScreen.RegistrationPersonalData.PasswordHelperTextFont";
};

}  // namespace kartova::keys::theme
