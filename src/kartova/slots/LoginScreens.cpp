#include "kartova/slots/LoginScreens.hpp"

#include <array>
#include <cstdint>

namespace kartova {
namespace {

constexpr std::array<std::string_view, 17> kNames = {
    "LoginPhoneScreen",        "LoginSMSScreen",
    "LoginLicenceScreen",      "LoginEmailScreen",
    "LoginAccountScreen",      "RegistrationPersonalDataScreen",
    "RegistrationAccountScreen", "RegistrationCombinedScreen",
    "RegistrationAddressScreen", "RegistrationFinalScreen",
    "LoginScreenWithMessageForAnonymousUser", "LoginForgotPasswordScreen",
    "LoginOptionsScreen",      "LoginEmailErrorScreen",
    "LoginAccountPlainScreen", "LoginNewPasswordScreen",
    "None",
};

}  // namespace

std::string_view toString(LoginScreens screen) {
    return kNames[static_cast<std::size_t>(screen)];
}

std::optional<LoginScreens> loginScreensFromString(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<LoginScreens>(i);
    }
    return std::nullopt;
}

std::optional<std::string> stringValue(const LoginScreenData& data, const std::string& key) {
    const auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (const auto* text = std::any_cast<std::string>(&it->second)) return *text;
    return std::nullopt;
}

std::optional<bool> boolValue(const LoginScreenData& data, const std::string& key) {
    const auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (const auto* flag = std::any_cast<bool>(&it->second)) return *flag;
    return std::nullopt;
}

std::optional<std::int64_t> integerValue(const LoginScreenData& data, const std::string& key) {
    const auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (const auto* v = std::any_cast<std::int64_t>(&it->second)) return *v;
    if (const auto* v = std::any_cast<int>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace kartova
