#pragma once

// Text keys of the sign-in walk-through and the registration screens.

namespace kartova::keys::text {

struct LoginAccount {
    static constexpr const char* passwordSentText =
        "Login.WalkThroughScreen.EmailAddress.PasswordSentText";
};

struct LoginAccountPlain {
    static constexpr const char* titleText = "Login.WalkThroughScreen.LoginAccountPlain.TitleText";
    static constexpr const char* passwordPlaceholderText =
        "Login.WalkThroughScreen.LoginAccountPlain.PasswordPlaceholderText";
    static constexpr const char* forgetButtonText =
        "Login.WalkThroughScreen.LoginAccountPlain.ForgotButtonText";
    static constexpr const char* errorLoginText =
        "Login.WalkThroughScreen.LoginAccountPlain.ErrorLoginText";
};

struct LoginEmail {
    static constexpr const char* titleText = "Login.WalkThroughScreen.LoginEmail.TitleText";
    static constexpr const char* emailPlaceholderText =
        "Login.WalkThroughScreen.LoginEmail.EmailPlaceholderText";
    static constexpr const char* skipButtonText =
        "Login.WalkThroughScreen.LoginEmail.SkipButtonText";
    static constexpr const char* continueButtonText =
        "Login.WalkThroughScreen.LoginEmail.ContinueButtonText";
    static constexpr const char* emailErrorText = "Login.WalkThroughScreen.LoginEmail.ErrorText";
};

struct LoginNewPassword {
    static constexpr const char* titleText = "Login.WalkThroughScreen.LoginNewPassword.TitleText";
    static constexpr const char* descriptionText =
        "Login.WalkThroughScreen.LoginNewPassword.DescriptionText";
    static constexpr const char* resendButtonText =
        "Login.WalkThroughScreen.LoginNewPassword.ResendButtonText";
    static constexpr const char* enterNewPasswordPlaceholder =
        "Login.WalkThroughScreen.LoginNewPassword.EnterNewPasswordPlaceholder";
    static constexpr const char* enterCodePlaceholder =
        "Login.WalkThroughScreen.LoginNewPassword.EnterCodePlaceholder";
    /// Under the code field when the backend refused the code.
    static constexpr const char* codeErrorText = "Login.WalkThroughScreen.LoginNewPassword.CodeErrorText";
    /// Under the password field when the new password breaks the password rule.
    static constexpr const char* passwordRuleErrorText =
        "Login.WalkThroughScreen.LoginNewPassword.PasswordRuleErrorText";
    /// The toast after a new code was sent.
    static constexpr const char* codeSentText = "Login.WalkThroughScreen.LoginNewPassword.CodeSentText";
};

struct LoginOptions {
    static constexpr const char* separatorText =
        "Login.WalkThroughScreen.LoginOptions.SeparatorText";
    static constexpr const char* facebookButtonText =
        "Login.WalkThroughScreen.LoginOptions.FacebookButtonText";
    static constexpr const char* googleButtonText =
        "Login.WalkThroughScreen.LoginOptions.GoogleButtonText";
    static constexpr const char* privacyText = "Login.WalkThroughScreen.LoginOptions.PrivacyText";
    static constexpr const char* infoText = "Login.WalkThroughScreen.LoginOptions.InfoText";
    static constexpr const char* emailButtonText =
        "Login.WalkThroughScreen.LoginOptions.EmailButtonText";
};

struct ForgotPassword {
    static constexpr const char* forgotPasswordTitle =
        "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordTitle";
    static constexpr const char* forgotPasswordText =
        "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordText";
    static constexpr const char* forgotPasswordButtonText =
        "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordButtonText";
    static constexpr const char* forgotPasswordEmailPlaceholderText =
        "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordEmailPlaceholderText";
    static constexpr const char* forgotPasswordEmailErrorText =
        "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordEmailErrorText";
};

struct RegistationCombined {
    static constexpr const char* titleText =
        "Login.WalkThroughScreen.RegistrationCombined.TitleText";
    static constexpr const char* topLabelText =
        "Login.WalkThroughScreen.RegistrationCombined.TopLabelText";
    static constexpr const char* middleLabelText =
        "Login.WalkThroughScreen.RegistrationCombined.MiddleLabelText";
    static constexpr const char* firstNamePlaceholder =
        "Login.WalkThroughScreen.RegistrationCombined.FirstNamePlaceholder";
    static constexpr const char* lastNamePlaceholder =
        "Login.WalkThroughScreen.RegistrationCombined.LastNamePlaceholder";
    static constexpr const char* passwordPlaceholder =
        "Login.WalkThroughScreen.RegistrationCombined.PasswordPlaceholderText";
    static constexpr const char* passportIdPlaceholder =
        "Login.WalkThroughScreen.RegistrationCombined.PassportIdPlaceholder";
    static constexpr const char* agreementButtonText =
        "Login.WalkThroughScreen.RegistrationCombined.AgreementButtonText";
    static constexpr const char* membershipButtonText =
        "Login.WalkThroughScreen.RegistrationCombined.MembershipButtonText";
    static constexpr const char* bottomLabelText =
        "Login.WalkThroughScreen.RegistrationCombined.BottomLabelText";
};

struct RegistrationFinalScreen {
    static constexpr const char* topLabelNoAddressText =
        "Login.WalkThroughScreen.Final.TopLabelNoAddressText";
    static constexpr const char* middleLabelNoAddressText =
        "Login.WalkThroughScreen.Final.MiddleLabelNoAddressText";
};

struct MessageForAnonymousUser {
    static constexpr const char* titleLabelText =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.TitleLabelText";
    static constexpr const char* messageLabelText =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.MessageLabelText";
    static constexpr const char* buttonText =
        "Login.WalkThroughScreen.MessageForAnonymousUserScreen.ButtonText";
};

struct CountriesPopUp {
    static constexpr const char* textFieldText = "CountriesPopUp.TextFieldText";
    static constexpr const char* titleText = "CountriesPopUp.TitleText";
};

}  // namespace kartova::keys::text
