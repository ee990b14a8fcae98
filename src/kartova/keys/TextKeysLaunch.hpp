#pragma once

// Text keys of the launch and first-run screens: the mandatory update screen and the platform
// picker.

namespace kartova::keys::text {

struct MandatoryUpdate {
    static constexpr const char* title = "MandatoryUpdate.Title";
    static constexpr const char* description = "MandatoryUpdate.Description";
    static constexpr const char* continueText = "MandatoryUpdate.Continue";
};

struct SelectPlatformScreenLocalization {
    static constexpr const char* screenTitle = "Login.SelectPlatformScreen.ScreenTitle";
    static constexpr const char* notReadyAlertTitle = "Login.SelectPlatformScreen.NotReadyAlertTitle";
    static constexpr const char* notReadyAlertMessage = "Login.SelectPlatformScreen.NotReadyAlertMessage";
    static constexpr const char* notReadyAlertOk = "Login.SelectPlatformScreen.NotReadyAlertOk";
    static constexpr const char* errorAlertTitle = "Login.SelectPlatformScreen.ErrorAlertTitle";
    static constexpr const char* errorAlertOk = "Login.SelectPlatformScreen.ErrorAlertOk";
    static constexpr const char* searchPlaceholder = "Login.SelectPlatformScreen.SearchPlaceholder";
};

}  // namespace kartova::keys::text
