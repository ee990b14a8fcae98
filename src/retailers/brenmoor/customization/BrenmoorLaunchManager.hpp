#pragma once

#include "kartova/customization/DefaultLaunchManager.hpp"

namespace kartova {

/// The Brenmoor launch manager: after the splash it opens the application for a signed-in
/// shopper, signs a `halvessa` build in silently as a guest, and opens the sign-in walk-through
/// otherwise; it also decides how skipping sign-in and finishing it open the application.
/// Main thread.
class BrenmoorLaunchManager : public DefaultLaunchManager {
public:
    using DefaultLaunchManager::DefaultLaunchManager;

    /// After the splash banner: a stored session token opens the application (after loading the
    /// user's data). An empty token is no session.
    void launchIfLoggedIn() override;
    /// The shopper skipped signing in: switches to the anonymous user unless the application is
    /// open. True when the application is (or now is) open.
    bool launchAsAnonymous() override;
    /// The shopper signed in or registered: opens the application (at once for a registered
    /// user already stored) and reports the loading of the user's data.
    void launchAsRegistered(std::function<void(bool, std::optional<KovaError>)> completion) override;

    /// Whether the keychain holds a usable session token.
    static bool hasSessionToken();

private:
    /// A token request, then the guest sign-in; a failure shows the start-up error bar, whose
    /// tap starts both again.
    void silentLoginAsAnonymous();
};

}  // namespace kartova
