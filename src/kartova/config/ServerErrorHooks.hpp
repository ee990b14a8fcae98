#pragma once

#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

struct PlatformError;

/// What the server error handling asks of subsystems that install themselves later (the
/// application's window, the base screen's banner, the sign-out steps, the data layer's
/// additional token, the configuration reload). Each owner installs its hook when it starts;
/// until then each hook does what its comment says. Hooks are read and called on the main
/// thread.
class ServerErrorHooks {
public:
    ServerErrorHooks() = delete;

    /// The application's window (the SDK's window). Without it nothing is shown.
    using WindowProvider = std::function<std::shared_ptr<ui::Window>()>;
    static void setWindowProvider(WindowProvider provider);
    static std::shared_ptr<ui::Window> window();

    /// Whether `screen` is one of the SDK's base screens, the only ones the offline banner
    /// shows over. Without it no screen is.
    using BaseScreenCheck = std::function<bool(const ui::ViewController& screen)>;
    static void setBaseScreenCheck(BaseScreenCheck check);
    static bool isBaseScreen(const ui::ViewController& screen);

    /// Wipes the user's data and caches and puts the sign-in screen in the window (the relogin
    /// alert's action). Without it nothing is wiped.
    using SignOutHandler = std::function<void()>;
    static void setSignOutHandler(SignOutHandler handler);
    static void signOut();

    /// The data customization layer's additional session token: the "data" text that marks it
    /// rejected, the keychain key it lives under, and its refresh (answers ok or a failure,
    /// on the main queue). Without one: the default layer's "not use" key, "not use" keychain
    /// key and a refresh that answers ok at once.
    struct AdditionalToken {
        std::string forbiddenKey = "not use";
        std::string tokenKey = "not use";
        std::function<void(std::function<void(bool ok, std::optional<PlatformError> error)>)> refresh;
    };
    static void setAdditionalToken(std::optional<AdditionalToken> token);
    static AdditionalToken additionalToken();

    /// Loads and saves the whole application configuration of `appId`; `done(true)` once it
    /// is saved, `done(false)` when it failed, on any queue. Without it the reload fails.
    using ConfigurationReloader = std::function<void(std::int64_t appId, std::function<void(bool ok)> done)>;
    static void setConfigurationReloader(ConfigurationReloader reloader);
    static bool reloadConfiguration(std::int64_t appId, std::function<void(bool ok)> done);

    /// The push token last received ("" before any) and the current user's id (-999 when
    /// there is none). Without them: "" and -999.
    static void setPushTokenProvider(std::function<std::string()> provider);
    static std::string pushToken();
    static void setCurrentUserIdProvider(std::function<std::int64_t()> provider);
    static std::int64_t currentUserId();

    /// Uninstalls every hook (tests).
    static void reset();
};

}  // namespace kartova
