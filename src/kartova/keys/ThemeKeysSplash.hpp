#pragma once

// Theme keys of the retailer's splash screen.

namespace kartova::keys::theme {

struct SplashScreen {
    static constexpr const char* progressBarColorPath = "Login.SplashScreen.ProgressBarColorPath";
    static constexpr const char* progressBarLineColor = "Login.SplashScreen.ProgressBarLineColor";
    static constexpr const char* retailerLogoPlaceHolderImage = "Login.SplashScreen.RetailerLogoPlaceHolderImage";
    static constexpr const char* kartovaLogoImage = "Login.SplashScreen.KartovaLogoImage";
    static constexpr const char* powerByLabelTextFont = "Login.SplashScreen.PowerByLabelTextFont";
    static constexpr const char* powerByLabelTextColor = "Login.SplashScreen.PowerByLabelTextColor";
};

}  // namespace kartova::keys::theme
