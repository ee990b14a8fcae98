#pragma once

// Theme keys of the launch and first-run screens: the splash banner, the mandatory update screen,
// the platform picker and the shelf's hand hint.

namespace kartova::keys::theme {

struct SplashBanner {
    static constexpr const char* bannerImage = "SplashBanner.BannerImage";
    static constexpr const char* closeImage = "SplashBanner.CloseImage";
};

struct MandatoryUpdate {
    static constexpr const char* titleFont = "MandatoryUpdate.TitleFont";
    static constexpr const char* titleColor = "MandatoryUpdate.TitleColor";
    static constexpr const char* descriptionFont = "MandatoryUpdate.DescriptionFont";
    static constexpr const char* descriptionColor = "MandatoryUpdate.DescriptionColor";
    static constexpr const char* storeImage = "MandatoryUpdate.StoreImage";
    static constexpr const char* continueButtonBackgroundColor = "MandatoryUpdate.ContinueButtonBackgroundColor";
    static constexpr const char* continueButtonTextColor = "MandatoryUpdate.ContinueButtonTextColor";
    static constexpr const char* continueButtonTextFont = "MandatoryUpdate.ContinueButtonTextFont";
};

struct SelectPlatformScreenTheme {
    static constexpr const char* statusBarColorPath = "Login.SelectPlatformScreen.StatusbarColor";
    static constexpr const char* backgroundColor = "Login.SelectPlatformScreen.BackgroundColor";
    static constexpr const char* cellColorBackground = "Login.SelectPlatformScreen.CellColorBackground";
    static constexpr const char* cellRetailerLabelColor = "Login.SelectPlatformScreen.CellRetailerLabelColor";
    static constexpr const char* navigationControllerTintColor =
        "Login.SelectPlatformScreen.NavigationControllerTintColor";
    static constexpr const char* cellRetailerLabelTextFont = "Login.SelectPlatformScreen.CellRetailerLabelTextFont";
};

// "WalkTrough" as the theme files spell it.
struct HandWalkTrough {
    static constexpr const char* image = "Shelf.WalkTrough.Hand.Image";
};

}  // namespace kartova::keys::theme
