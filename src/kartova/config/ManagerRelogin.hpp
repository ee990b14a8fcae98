#pragma once

#include "foundation/Json.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string_view>

// The forced relogin: an alert whose only button signs the shopper out, and the diagnostic
// record written when the session could not be kept. Main thread only.
namespace kartova::Manager {

inline constexpr std::string_view kReloginTitleKeyPath = "Login.Relogin.Tittle";
inline constexpr std::string_view kReloginMessageKeyPath = "Login.Relogin.Message";
/// The action's title is fixed, not looked up.
inline constexpr std::string_view kReloginActionTitle = "Verder te gaan";
/// Stands for a stored value in the login crash record; the value itself is never written.
inline constexpr std::string_view kStoredValueMask = "<stored>";

/// Builds the relogin alert (title and message from the language files, one cancel-style
/// action) and presents it on the window's root controller. Nothing else happens until the
/// shopper taps the action: then the default session's tasks are cancelled and the sign-out
/// runs. Without a window or root controller nothing is shown. Returns the alert built.
std::shared_ptr<ui::AlertController> showAlertWithRelogin();

/// The login crash record: app id, the fixed event values and, as JSON text under "text",
/// which session values are present (masked) and the user id (-999 without a user).
Json loginCrashRecord();
/// Writes loginCrashRecord() to the log as one line. Nothing is sent or stored.
void sendLoginCrashEvent();

}  // namespace kartova::Manager
