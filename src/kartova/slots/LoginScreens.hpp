#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// The walk-through screens; each name is the screen's class, storyboard and identifier.
enum class LoginScreens {
    LoginPhoneScreen,
    LoginSMSScreen,
    LoginLicenceScreen,
    LoginEmailScreen,
    LoginAccountScreen,
    RegistrationPersonalDataScreen,
    RegistrationAccountScreen,
    RegistrationCombinedScreen,
    RegistrationAddressScreen,
    RegistrationFinalScreen,
    LoginScreenWithMessageForAnonymousUser,
    LoginForgotPasswordScreen,
    LoginOptionsScreen,
    LoginEmailErrorScreen,
    LoginAccountPlainScreen,
    LoginNewPasswordScreen,
    None,
};

std::string_view toString(LoginScreens screen);
std::optional<LoginScreens> loginScreensFromString(std::string_view name);

/// What a walk-through screen hands over when the user moves on: text keys to values of any
/// type ("view" holds a LoginScreens, "EMAIL" a std::string, "SIGNAL" and "ENABLE_BACK_BUTTON"
/// bools, "K_SEGUE_NUMBER" an integer).
using LoginScreenData = std::map<std::string, std::any>;

namespace LoginScreenDataKeys {
inline constexpr const char* view = "view";
inline constexpr const char* email = "EMAIL";
inline constexpr const char* signal = "SIGNAL";
inline constexpr const char* enableBackButton = "ENABLE_BACK_BUTTON";
inline constexpr const char* segueNumber = "K_SEGUE_NUMBER";
inline constexpr const char* finalScreenAddressUnsupported = "K_FINAL_SCREEN_ADDRESS_UNSUPPORTED";
}  // namespace LoginScreenDataKeys

/// Typed reads of hand-over values: none when absent or of another type.
std::optional<std::string> stringValue(const LoginScreenData& data, const std::string& key);
std::optional<bool> boolValue(const LoginScreenData& data, const std::string& key);
std::optional<std::int64_t> integerValue(const LoginScreenData& data, const std::string& key);

}  // namespace kartova
