#pragma once

// Text keys of the retailer's splash screen.

namespace kartova::keys::text {

struct SplashScreen {
    static constexpr const char* poweredByLabelText = "Login.SplashScreen.PoweredByLabelText";
};

}  // namespace kartova::keys::text
