#pragma once

// Theme keys of the sign-in walk-through and the registration screens.

namespace kartova {

struct WalkThroughScreenThemes {
    /// Title colour of the continue bar's button.
    static constexpr const char* continueButtonColor = "Login.WalkThroughScreen.ContinueButtonColor";

    /// The continue bar at the bottom of the walk-through and registration pages.
    struct ContinueView {
        static constexpr const char* enabledBackgroundColor =
            "Login.WalkThroughScreen.ContinueView.EnabledBackgroundColor";
        static constexpr const char* disabledBackgroundColor =
            "Login.WalkThroughScreen.ContinueView.DisabledBackgroundColor";
        static constexpr const char* textFont = "Login.WalkThroughScreen.ContinueView.TextFont";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.ContinueView.";
    };

    struct LoginAccount {
        static constexpr const char* registerButtonColor =
            "Login.WalkThroughScreen.LoginAccount.RegisterButtonColor";
        static constexpr const char* registerButtonFont =
            "Login.WalkThroughScreen.LoginAccount.RegisterButtonFont";
        static constexpr const char* image = "Login.WalkThroughScreen.LoginAccount.Image";
        static constexpr const char* titleLabelTextColor =
            "Login.WalkThroughScreen.LoginAccount.TitleLabelTextColor";
        static constexpr const char* titleLabelTextFont =
            "Login.WalkThroughScreen.LoginAccount.TitleLabelTextFont";
        static constexpr const char* forgotPasswordButtonLabelTextColor =
            "Login.WalkThroughScreen.LoginAccount.ForgotPasswordButtonLabelTextColor";
        static constexpr const char* forgotPasswordButtonLabelTextFont =
            "Login.WalkThroughScreen.LoginAccount.ForgotPasswordButtonLabelTextFont";
        static constexpr const char* passwordSentLabelColor =
            "Login.WalkThroughScreen.LoginAccount.PasswordSentLabelColor";
        static constexpr const char* passwordSentLabelFont =
            "Login.WalkThroughScreen.LoginAccount.PasswordSentLabelFont";
        static constexpr const char* inputTextFieldColor =
            "Login.WalkThroughScreen.LoginAccount.InputTextFieldColor";
        static constexpr const char* inputTextFieldFont =
            "Login.WalkThroughScreen.LoginAccount.InputTextFieldFont";
        static constexpr const char* inputViewInactiveBorderColor =
            "Login.WalkThroughScreen.LoginAccount.InputViewInactiveBorderColor";
        static constexpr const char* inputViewActiveBorderColor =
            "Login.WalkThroughScreen.LoginAccount.InputViewActiveBorderColor";
        static constexpr const char* inputPlaceholderFont =
            "Login.WalkThroughScreen.LoginAccount.InputPlaceholderFont";
        static constexpr const char* inputErrorFont =
            "Login.WalkThroughScreen.LoginAccount.InputErrorFont";
        static constexpr const char* skipBottomLabelTextColor =
            "Login.WalkThroughScreen.LoginAccount.SkipBottomLabelTextColor";
        static constexpr const char* skipBottomLabelTextFont =
            "Login.WalkThroughScreen.LoginAccount.SkipBottomLabelTextFont";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginAccount.";
    };

    struct LoginAccountPlainScreen {
        static constexpr const char* checkmarkImage =
            "Login.WalkThroughScreen.LoginAccountPlain.CheckmarkImage";
        static constexpr const char* passwordTextField =
            "Login.WalkThroughScreen.LoginAccountPlain.PasswordTextField";
        static constexpr const char* view = "Login.WalkThroughScreen.LoginAccountPlain.View";
        static constexpr const char* emailLabel =
            "Login.WalkThroughScreen.LoginAccountPlain.EmailLabel";
        static constexpr const char* forgotPasswordButton =
            "Login.WalkThroughScreen.LoginAccountPlain.ForgotPasswordButton";
        static constexpr const char* passwordSecureInput =
            "Login.WalkThroughScreen.LoginAccountPlain.PasswordSecureInput";
        static constexpr const char* passwordInSecureInput =
            "Login.WalkThroughScreen.LoginAccountPlain.PasswordInsecureInput";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginAccountPlain.";
    };

    struct LoginEmail {
        static constexpr const char* inputTextFieldColor =
            "Login.WalkThroughScreen.LoginEmail.InputTextFieldColor";
        static constexpr const char* inputTextFieldFont =
            "Login.WalkThroughScreen.LoginEmail.InputTextFieldFont";
        static constexpr const char* inputViewInactiveBorderColor =
            "Login.WalkThroughScreen.LoginEmail.InputViewInactiveBorderColor";
        static constexpr const char* inputViewActiveBorderColor =
            "Login.WalkThroughScreen.LoginEmail.InputViewActiveBorderColor";
        static constexpr const char* inputPlaceholderFont =
            "Login.WalkThroughScreen.LoginEmail.InputPlaceholderFont";
        static constexpr const char* inputErrorFont =
            "Login.WalkThroughScreen.LoginEmail.InputErrorFont";
        static constexpr const char* inputPlaceholderColor =
            "Login.WalkThroughScreen.LoginEmail.InputPlaceholderColor";
        static constexpr const char* inputErrorColor =
            "Login.WalkThroughScreen.LoginEmail.InputErrorColor";
        static constexpr const char* skipBottomLabelTextColor =
            "Login.WalkThroughScreen.LoginEmail.SkipBottomLabelTextColor";
        static constexpr const char* skipBottomLabelTextFont =
            "Login.WalkThroughScreen.LoginEmail.SkipBottomLabelTextFont";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginEmail.";
    };

    struct LoginNewPassword {
        static constexpr const char* view = "Login.WalkThroughScreen.LoginNewPassword.View";
        static constexpr const char* descriptionLabel =
            "Login.WalkThroughScreen.LoginNewPassword.DescriptionLabel";
        static constexpr const char* enterNewPasswordTextField =
            "Login.WalkThroughScreen.LoginNewPassword.EnterNewPasswordTextField";
        static constexpr const char* enterCodeTextField =
            "Login.WalkThroughScreen.LoginNewPassword.EnterCodeTextField";
        static constexpr const char* resendCodeButton =
            "Login.WalkThroughScreen.LoginNewPassword.ResendCodeButton";
        static constexpr const char* passwordSecureInput =
            "Login.WalkThroughScreen.LoginNewPassword.PasswordSecureInput";
        static constexpr const char* passwordInsecureInput =
            "Login.WalkThroughScreen.LoginNewPassword.PasswordInsecureInput";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginNewPassword.";
    };

    struct LoginOptions {
        static constexpr const char* image = "Login.WalkThroughScreen.LoginOptions.Image";
        static constexpr const char* buttonsTextFont =
            "Login.WalkThroughScreen.LoginOptions.ButtonsTextFont";
        static constexpr const char* facebookBackgroundColor =
            "Login.WalkThroughScreen.LoginOptions.FacebookBackgroundColor";
        static constexpr const char* facebookImage =
            "Login.WalkThroughScreen.LoginOptions.FacebookImage";
        static constexpr const char* facebookTextColor =
            "Login.WalkThroughScreen.LoginOptions.FacebookTextColor";
        static constexpr const char* googleBackgroundColor =
            "Login.WalkThroughScreen.LoginOptions.GoogleBackgroundColor";
        static constexpr const char* googleImage =
            "Login.WalkThroughScreen.LoginOptions.GoogleImage";
        static constexpr const char* googleTextColor =
            "Login.WalkThroughScreen.LoginOptions.GoogleTextColor";
        static constexpr const char* emailBackgroundColor =
            "Login.WalkThroughScreen.LoginOptions.EmailBackgroundColor";
        static constexpr const char* emailImage = "Login.WalkThroughScreen.LoginOptions.EmailImage";
        static constexpr const char* emailTextColor =
            "Login.WalkThroughScreen.LoginOptions.EmailTextColor";
        static constexpr const char* separatorLineColor =
            "Login.WalkThroughScreen.LoginOptions.SeparatorLineColor";
        static constexpr const char* separatorTextFont =
            "Login.WalkThroughScreen.LoginOptions.SeparatorTextFont";
        static constexpr const char* separatorTextColor =
            "Login.WalkThroughScreen.LoginOptions.SeparatorTextColor";
        static constexpr const char* privacyTextColor =
            "Login.WalkThroughScreen.LoginOptions.PrivacyTextColor";
        static constexpr const char* privacyTextFont =
            "Login.WalkThroughScreen.LoginOptions.PrivacyTextFont";
        static constexpr const char* infoTextColor =
            "Login.WalkThroughScreen.LoginOptions.InfoTextColor";
        static constexpr const char* infoTextFont =
            "Login.WalkThroughScreen.LoginOptions.InfoTextFont";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginOptions.";
    };

    struct LoginSMS {
        static constexpr const char* pinCodeViewDigitsColor =
            "Login.WalkThroughScreen.LoginSMS.PinCodeViewDigitsColor";
        static constexpr const char* pinCodeViewDigitsFont =
            "Login.WalkThroughScreen.LoginSMS.PinCodeViewDigitsFont";
        static constexpr const char* topLabelTextColor =
            "Login.WalkThroughScreen.LoginSMS.TopLabelTextColor";
        static constexpr const char* topLabelTextFont =
            "Login.WalkThroughScreen.LoginSMS.TopLabelTextFont";
        static constexpr const char* sendNewCodeButtonFont =
            "Login.WalkThroughScreen.LoginSMS.SendNewCodeButtonFont";
        static constexpr const char* sendNewCodeButtonColor =
            "Login.WalkThroughScreen.LoginSMS.SendNewCodeButtonColor";
        static constexpr const char* pinCodeViewDashesColor =
            "Login.WalkThroughScreen.LoginSMS.PinCodeViewDashesColor";
        static constexpr const char* pinCodeViewDashesErrorColor =
            "Login.WalkThroughScreen.LoginSMS.PinCodeViewDashesErrorColor";
        static constexpr const char* pinCodeViewMessageFont =
            "Login.WalkThroughScreen.LoginSMS.PinCodeViewMessageFont";
        static constexpr const char* pinCodeViewMessageColor =
            "Login.WalkThroughScreen.LoginSMS.PinCodeViewMessageColor";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginSMS.";
    };

    struct LoginLicense {
        static constexpr const char* privacyPolicyTextColor =
            "Login.WalkThroughScreen.LoginLicense.PrivacyPolicyTextColor";
        static constexpr const char* privacyPolicyTextFont =
            "Login.WalkThroughScreen.LoginLicense.PrivacyPolicyTextFont";
        static constexpr const char* topLabelTextColor =
            "Login.WalkThroughScreen.LoginLicense.TopLabelTextColor";
        static constexpr const char* topLabelTextFont =
            "Login.WalkThroughScreen.LoginLicense.TopLabelTextFont";
        static constexpr const char* welcomeImage =
            "Login.WalkThroughScreen.LoginLicense.WelcomeImage";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginLicense.";
    };

    struct LoginLicenceScreen {
        static constexpr const char* backgroundColor =
            "Login.WalkThroughScreen.License.BackgroundColor";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.License.";
    };

    struct ForgotPassword {
        static constexpr const char* view = "Login.WalkThroughScreen.LoginForgotPassword.View";
        static constexpr const char* topLabel =
            "Login.WalkThroughScreen.LoginForgotPassword.TopLabel";
        static constexpr const char* middleLabel =
            "Login.WalkThroughScreen.LoginForgotPassword.MiddleLable";
        static constexpr const char* emailField =
            "Login.WalkThroughScreen.LoginForgotPassword.EmailField";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.LoginForgotPassword.";
    };

    struct RegistrationCombined {
        static constexpr const char* topLabel =
            "Login.WalkThroughScreen.RegistrationCombined.TopLabel";
        static constexpr const char* middleLabel =
            "Login.WalkThroughScreen.RegistrationCombined.MiddleLabel";
        static constexpr const char* familyNameTextField =
            "Login.WalkThroughScreen.RegistrationCombined.FamilyNameTextField";
        static constexpr const char* firstNameTextField =
            "Login.WalkThroughScreen.RegistrationCombined.FirstNameTextField";
        static constexpr const char* passwordTextField =
            "Login.WalkThroughScreen.RegistrationCombined.PasswordTextField";
        static constexpr const char* passportIdTextField =
            "Login.WalkThroughScreen.RegistrationCombined.PassportIdTextField";
        static constexpr const char* bottomLabel =
            "Login.WalkThroughScreen.RegistrationCombined.BottomLabel";
        static constexpr const char* agreementButtonLabel =
            "Login.WalkThroughScreen.RegistrationCombined.AgreementButtonLabel";
        static constexpr const char* membershipButtonLabel =
            "Login.WalkThroughScreen.RegistrationCombined.MembershipButtonLabel";
        static constexpr const char* checkedBox =
            "Login.WalkThroughScreen.RegistrationCombined.CheckedBox";
        static constexpr const char* uncheckedBox =
            "Login.WalkThroughScreen.RegistrationCombined.UncheckedBox";
        static constexpr const char* passwordSecureInput =
            "Login.WalkThroughScreen.RegistrationCombined.PasswordSecureInput";
        static constexpr const char* passwordInSecureInput =
            "Login.WalkThroughScreen.RegistrationCombined.PasswordInsecureInput";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.RegistrationCombined.";
    };

    struct RegistrationFinalScreen {
        static constexpr const char* checkmarkImage =
            "Login.WalkThroughScreen.RegistrationFinalScreen.CheckmarkImage";
        static constexpr const char* noDeliveryCheckmarkImage =
            "Login.WalkThroughScreen.RegistrationFinalScreen.NoDeliveryCheckmarkImage";
        static constexpr const char* middleLabelTextFont =
            "Login.WalkThroughScreen.RegistrationFinalScreen.MiddleLabelTextFont";
        static constexpr const char* middleLabelTextColor =
            "Login.WalkThroughScreen.RegistrationFinalScreen.MiddleLabelTextColor";
        static constexpr const char* topLabelTextColor =
            "Login.WalkThroughScreen.RegistrationFinalScreen.TopLabelTextColor";
        static constexpr const char* topLabelTextFont =
            "Login.WalkThroughScreen.RegistrationFinalScreen.TopLabelTextFont";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.RegistrationFinalScreen.";
    };

    struct CountriesPopUp {
        static constexpr const char* titleFont = "Login.WalkThroughScreen.CountriesPopUp.TitleFont";
        static constexpr const char* titleColor =
            "Login.WalkThroughScreen.CountriesPopUp.TitleColor";
        static constexpr const char* searchTextFieldFont =
            "Login.WalkThroughScreen.CountriesPopUp.SearchTextFieldFont";
        static constexpr const char* countryCodeColor =
            "Login.WalkThroughScreen.CountriesPopUp.CountryCodeColor";
        static constexpr const char* countryNameColor =
            "Login.WalkThroughScreen.CountriesPopUp.CountryNameColor";
        static constexpr const char* countryCodeFont =
            "Login.WalkThroughScreen.CountriesPopUp.CountryCodeFont";
        static constexpr const char* countryNameFont =
            "Login.WalkThroughScreen.CountriesPopUp.CountryNameFont";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.CountriesPopUp.";
    };
};

}  // namespace kartova

namespace kartova::keys::theme {

struct LoginPhone {
    static constexpr const char* topLabelTextColor =
        "Login.WalkThroughScreen.LoginPhone.TopLabelTextColor";
    static constexpr const char* topLabelTextFont =
        "Login.WalkThroughScreen.LoginPhone.TopLabelTextFont";
    static constexpr const char* middleLabelTextColor =
        "Login.WalkThroughScreen.LoginPhone.MiddleLabelTextColor";
    static constexpr const char* middleLabelTextFont =
        "Login.WalkThroughScreen.LoginPhone.MiddleLabelTextFont";
    static constexpr const char* helperLadelTextFont =
        "Login.WalkThroughScreen.LoginPhone.HelperLadelTextFont";
    static constexpr const char* helperLabelTextColor =
        "Login.WalkThroughScreen.LoginPhone.HelperLabelTextColor";
    static constexpr const char* numberTextFieldBorderColor =
        "Login.WalkThroughScreen.LoginPhone.NumberTextFieldBorderColor";
    static constexpr const char* numberTextFieldActiveBorderColor =
        "Login.WalkThroughScreen.LoginPhone.NumberTextFieldActiveBorderColor";
    static constexpr const char* numberTextFieldErrorFont =
        "Login.WalkThroughScreen.LoginPhone.NumberTextFieldErrorFont";
    static constexpr const char* numberTextFieldPlaceholderFont =
        "Login.WalkThroughScreen.LoginPhone.NumberTextFieldPlaceholderFont";
    static constexpr const char* numberTextFieldPlaceholderColor =
        "Login.WalkThroughScreen.LoginPhone.NumberTextFieldPlaceholderColor";
    static constexpr const char* countrySelectionButtonColor =
        "Login.WalkThroughScreen.LoginPhone.CountrySelectionButtonColor";
    static constexpr const char* countrySelectionButtonFont =
        "Login.WalkThroughScreen.LoginPhone.CountrySelectionButtonFont";
};

}  // namespace kartova::keys::theme
