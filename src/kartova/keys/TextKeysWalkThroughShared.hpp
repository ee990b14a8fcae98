#pragma once

// Text keys of the walk-through's shared pieces: the phone page's alert, the sign-in error page,
// the session-expired screen and the sign-in-again alert.

namespace kartova::keys::text {

struct PhoneNumberAlert {
    static constexpr const char* phoneNumberAlertMessage = "Login.WalkThroughScreen.PhoneNumberAlertMessage";
    static constexpr const char* phoneNumberAlertOk = "Login.WalkThroughScreen.PhoneNumberAlertOk";
};

/// The sign-in error page.
struct LoginEmailError {
    static constexpr const char* emailButtonText = "Login.WalkThroughScreen.LoginEmailError.EmailButtonText";
    static constexpr const char* messageText = "Login.WalkThroughScreen.LoginEmailError.MessageText";
};

/// The session-expired screen; the repeated views-and-screen part is how the files spell it.
struct SessionExpired {
    static constexpr const char* titleText = "SessionManager.Views.SessionExpired.Views.SessionExpired.TitleText";
    static constexpr const char* descriptionText =
        "SessionManager.Views.SessionExpired.Views.SessionExpired.DescriptionText";
    static constexpr const char* kartovaDescriptionText =
        "SessionManager.Views.SessionExpired.Views.SessionExpired.KartovaDescriptionText";
    static constexpr const char* buttonText = "SessionManager.Views.SessionExpired.Views.SessionExpired.ButtonText";
};

/// The sign-in-again alert of the central server error handling ("Tittle" is how the language
/// files spell it).
struct Relogin {
    static constexpr const char* tittle = "Login.Relogin.Tittle";
    static constexpr const char* message = "Login.Relogin.Message";
};

}  // namespace kartova::keys::text
