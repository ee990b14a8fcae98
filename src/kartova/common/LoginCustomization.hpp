#pragma once

#include <string>

namespace kartova {

/// The sign-in settings the SDK is started with: whether the country prefix is shown, the
/// prefix and country, and the name of the sign-in screen variant.
struct LoginCustomization {
    bool shouldShowCountryCode = false;
    std::string countryCode = std::string("+") + "972";
    std::string countryISO3 = "ISR";
    std::string loginVariant = "variant2";

    bool operator==(const LoginCustomization&) const = default;
};

}  // namespace kartova
