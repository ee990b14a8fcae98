#pragma once

// Text keys of the phone step and the registration steps (account, address, personal data).
// The phone step's texts lie under "SecondPage", not under the screen's name.

namespace kartova::keys::text {

struct BrenmoorLoginPhone {
    static constexpr const char* numberFieldPlaceholderText =
        "Login.WalkThroughScreen.SecondPage.NumberFieldPlaceholderText";
    static constexpr const char* numberFieldInfoText =
        "Login.WalkThroughScreen.SecondPage.NumberFieldInfoText";
};

struct RegistrationAccount {
    static constexpr const char* registrationPhaseText =
        "Login.WalkThroughScreen.RegistrationAccount.RegistrationPhaseText";
    static constexpr const char* titleTextPrefix =
        "Login.WalkThroughScreen.RegistrationAccount.TitleTextPrefix";
    static constexpr const char* titleTextPostfix =
        "Login.WalkThroughScreen.RegistrationAccount.TitleTextPostfix";
    static constexpr const char* bottomText = "Login.WalkThroughScreen.RegistrationAccount.BottomText";
    static constexpr const char* accountNameErrorText =
        "Login.WalkThroughScreen.RegistrationAccount.AccountNameErrorText";
    static constexpr const char* accountNamePlaceholderText =
        "Login.WalkThroughScreen.RegistrationAccount.AccountNamePlaceholderText";
    static constexpr const char* continueButtonText =
        "Login.WalkThroughScreen.RegistrationAccount.ContinueButtonText";
    static constexpr const char* passwordErrorText =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordErrorText";
    static constexpr const char* passwordPlaceholderText =
        "Login.WalkThroughScreen.RegistrationAccount.PasswordPlaceholderText";
};

struct RegistrationAddress {
    static constexpr const char* registrationPhaseText =
        "Login.WalkThroughScreen.RegistrationAddress.RegistrationPhaseText";
    static constexpr const char* titleText = "Login.WalkThroughScreen.RegistrationAddress.TitleText";
    static constexpr const char* continueButtonValid =
        "Login.WalkThroughScreen.RegistrationAddress.ContinueButtonValid";
    static constexpr const char* continueButtonInvalid =
        "Login.WalkThroughScreen.RegistrationAddress.ContinueButtonInvalid";
};

struct RegistrationPersonalData {
    static constexpr const char* registrationPhaseText =
        "Login.WalkThroughScreen.RegistrationPersonalData.RegistrationPhaseText";
    static constexpr const char* titleText = "Login.WalkThroughScreen.RegistrationPersonalData.TitleText";
    static constexpr const char* agreementText =
        "Login.WalkThroughScreen.RegistrationPersonalData.AgreementText";
    static constexpr const char* familyNameErrorText =
        "Login.WalkThroughScreen.RegistrationPersonalData.FamilyNameErrorText";
    static constexpr const char* familyNamePlaceholderText =
        "Login.WalkThroughScreen.RegistrationPersonalData.FamilyNamePlaceholderText";
    static constexpr const char* firstNameErrorText =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameErrorText";
    static constexpr const char* firstNamePlaceholderText =
        "Login.WalkThroughScreen.RegistrationPersonalData.FirstNamePlaceholderText";
    static constexpr const char* emptyErrorText =
        "Login.WalkThroughScreen.RegistrationPersonalData.EmptyErrorText";
    static constexpr const char* PassportIDPlaceholderText =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDPlaceholderText";
    static constexpr const char* PassportIDErrorText =
        "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDErrorText";
    static constexpr const char* messageForUsernameExists =
        "Login.WalkThroughScreen.RegistrationPersonalData.MessageForUsernameExists";
};

}  // namespace kartova::keys::text
