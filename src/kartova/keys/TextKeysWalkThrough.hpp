#pragma once

// Text keys of the sign-in walk-through pages, read by the walk-through and registration
// screens of every retailer. "SecondPage" holds the phone page's texts, "ThirdPage" the SMS
// page's, "FourthPage" the terms page's and the registration error alert.

namespace kartova {

struct WalkThroughScreenLocalization {
    struct SecondPage {
        static constexpr const char* labelText = "Login.WalkThroughScreen.SecondPage.LabelText";
        static constexpr const char* buttonText = "Login.WalkThroughScreen.SecondPage.ButtonText";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.SecondPage.";
    };

    struct ThirdPage {
        static constexpr const char* sendNewCodeText = "Login.WalkThroughScreen.ThirdPage.SendNewCodeText";
        static constexpr const char* sendNewCodeTitleText =
            "Login.WalkThroughScreen.ThirdPage.SendNewCodeTitleText";
        static constexpr const char* pinCodeViewMessageText =
            "Login.WalkThroughScreen.ThirdPage.PinCodeViewMessageText";
        static constexpr const char* topLabel = "Login.WalkThroughScreen.ThirdPage.TopLabel";
        /// The alert of a code check that could not reach the backend.
        static constexpr const char* networkErrorTitle = "Login.WalkThroughScreen.ThirdPage.NetworkErrorTitle";
        static constexpr const char* networkErrorMessage = "Login.WalkThroughScreen.ThirdPage.NetworkErrorMessage";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.ThirdPage.";
    };

    struct FourthPage {
        static constexpr const char* labelText = "Login.WalkThroughScreen.FourthPage.LabelText";
        static constexpr const char* continueButtonText =
            "Login.WalkThroughScreen.FourthPage.ContinueButtonText";
        static constexpr const char* topLabel = "Login.WalkThroughScreen.FourthPage.TopLabel";
        static constexpr const char* updatedLabelText = "Login.WalkThroughScreen.FourthPage.UpdatedLabelText";
        static constexpr const char* updatedTopLabel = "Login.WalkThroughScreen.FourthPage.UpdatedTopLabel";
        static constexpr const char* errorAlertTitle = "Login.WalkThroughScreen.FourthPage.ErrorAlertTitle";
        static constexpr const char* errorAlertMessage =
            "Login.WalkThroughScreen.FourthPage.ErrorAlertMessage";
        static constexpr const char* errorAlertOkText = "Login.WalkThroughScreen.FourthPage.ErrorAlertOkText";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.FourthPage.";
    };

    struct EmailAddress {
        static constexpr const char* topLabelText = "Login.WalkThroughScreen.EmailAddress.TopLabelText";
        static constexpr const char* middleText = "Login.WalkThroughScreen.EmailAddress.MiddleText";
        static constexpr const char* continueButtonText =
            "Login.WalkThroughScreen.EmailAddress.ContinueButtonText";
        static constexpr const char* skipButtonText = "Login.WalkThroughScreen.EmailAddress.SkipButtonText";
        static constexpr const char* emailPlaceholderText =
            "Login.WalkThroughScreen.EmailAddress.EmailPlaceholderText";
        static constexpr const char* emailErrorText = "Login.WalkThroughScreen.EmailAddress.EmailErrorText";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.EmailAddress.";
    };

    struct EmailAddressPassword {
        static constexpr const char* forgotButtonText =
            "Login.WalkThroughScreen.EmailAddressPassword.ForgotButtonText";
        static constexpr const char* placeholderText =
            "Login.WalkThroughScreen.EmailAddressPassword.PlaceholderText";
        static constexpr const char* passwordErrorText =
            "Login.WalkThroughScreen.EmailAddressPassword.PasswordErrorText";
        static constexpr const char* serverErrorText =
            "Login.WalkThroughScreen.EmailAddressPassword.ServerErrorText";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.EmailAddressPassword.";
    };

    struct Final {
        static constexpr const char* topLabelText = "Login.WalkThroughScreen.Final.TopLabelText";
        static constexpr const char* middleLabelText = "Login.WalkThroughScreen.Final.MiddleLabelText";

    private:
        static constexpr const char* path = "Login.WalkThroughScreen.Final.";
    };
};

}  // namespace kartova
