#pragma once

// Theme keys of the walk-through container and of the pages that share it, and of the
// session-expired screen that leads into it.

namespace kartova::keys::theme {

/// The walk-through container and the looks every page shares.
struct WalkThrough {
    /// The container's status bar style ("light" for light content).
    static constexpr const char* statusBarColorPath = "Login.WalkThroughScreen.StatusbarColor";
    /// Background of the container and of the walk-through and registration pages.
    static constexpr const char* backgroundColor = "Login.WalkThroughScreen.BackgroundColor";
    static constexpr const char* textCursorColor = "Login.WalkThroughScreen.TextCursorColor";
    /// Element dictionary of the title in the container's navigation bar.
    static constexpr const char* navigationTitleLabel = "Login.WalkThroughScreen.NavigationTitleLabel";
    static constexpr const char* navigationBarBackgroundColor = "Login.WalkThroughScreen.NavigationBarBackgroundColor";
    /// The retailer's image in the middle of the container's navigation bar.
    static constexpr const char* retailerImage = "Login.WalkThroughScreen.RetailerImage";
};

/// The sign-in error page.
struct LoginEmailError {
    static constexpr const char* envelopeImage = "Login.WalkThroughScreen.LoginEmailError.EnvelopeImage";
    static constexpr const char* messageTextColor = "Login.WalkThroughScreen.LoginEmailError.MessageTextColor";
    static constexpr const char* messageTextFont = "Login.WalkThroughScreen.LoginEmailError.MessageTextFont";
};

/// The session-expired screen; the repeated views-and-screen part is how the theme spells it.
struct SessionExpired {
    static constexpr const char* imageName = "SessionManager.Views.SessionExpired.Views.SessionExpired.ImageName";
    static constexpr const char* titleColor = "SessionManager.Views.SessionExpired.Views.SessionExpired.TitleColor";
    static constexpr const char* titleFont = "SessionManager.Views.SessionExpired.Views.SessionExpired.TitleFont";
    static constexpr const char* descriptionColor =
        "SessionManager.Views.SessionExpired.Views.SessionExpired.DescriptionColor";
    static constexpr const char* descriptionFont =
        "SessionManager.Views.SessionExpired.Views.SessionExpired.DescriptionFont";
};

/// The session-expired screen's confirm button, dressed like the checkout's finish button.
struct SessionExpiredButton {
    static constexpr const char* backgroundColor = "Purchase.FinishView.ConfirmButtonBackgroundColor";
    static constexpr const char* textColor = "Purchase.FinishView.ConfirmButtonTextColor";
    static constexpr const char* textFont = "Purchase.FinishView.ConfirmButtonTextFont";
};

}  // namespace kartova::keys::theme
