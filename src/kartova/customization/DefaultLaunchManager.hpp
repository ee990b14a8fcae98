#pragma once

#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/LaunchScreensProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "ui/core/UiForward.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kartova {

class DefaultDataBaseManager;

/// Decides which screen fills the SDK's window during start-up and after sign-in or sign-out.
/// Screens come from the screen registry, where their subsystems register them:
/// storyboard "KartovaMain" ("MainNavigation", "SplashScreen", "HomePageController",
/// "LoginViewController", "SelectPlatformViewController", "SplashBannerViewController",
/// "MandatoryUpdateViewController") and "Onboarding" ("OnboardingPagerScreen"). A screen that is not
/// registered yet is logged by the registry and the state moves on without it. Main thread.
class DefaultLaunchManager : public LaunchManagerProtocol, public std::enable_shared_from_this<DefaultLaunchManager> {
public:
    DefaultLaunchManager(std::shared_ptr<DefaultDataBaseManager> databaseManager,
                         std::shared_ptr<AuthManagerProtocol> authManager);

    /// The splash was opened by start-up (once per process).
    static bool isUIStarted();
    static void setIsUIStarted(bool started);

    LaunchState currentAppState() const override { return state_; }
    void setCurrentAppState(LaunchState state) override;
    std::shared_ptr<VersionManager> versionManager() const override { return versionManager_; }
    void setVersionManager(std::shared_ptr<VersionManager> manager) override { versionManager_ = std::move(manager); }

    void openSplashScreen() override;
    void openLoginView(bool fromSessionExpired) override;
    void openOnboardingView(std::function<void()> completion) override;
    void launchIfLoggedIn() override;
    void openApp() override;
    bool launchAsAnonymous() override { return false; }
    /// Opens the application (unless it is open) and reports success: a sign-in that waits on
    /// this never stays loading.
    void launchAsRegistered(std::function<void(bool, std::optional<KovaError>)> completion) override;
    void checkShowSplashBanner(std::function<void()> completion) override;
    void startLoginUI(bool withNavigationController) override;
    bool isInApp() const override { return state_ == LaunchState::inapp && !loginUIShown_; }

    const std::shared_ptr<AuthManagerProtocol>& authManager() const { return authManager_; }
    const std::shared_ptr<DefaultDataBaseManager>& dbLoader() const { return dbLoader_; }

private:
    void goToSelectPlatforms();
    static void show(std::shared_ptr<ui::ViewController> controller);

    std::shared_ptr<AuthManagerProtocol> authManager_;
    std::shared_ptr<DefaultDataBaseManager> dbLoader_;
    std::shared_ptr<VersionManager> versionManager_;
    LaunchState state_ = LaunchState::initial;
    // The sign-in was made the root by startLoginUI and no state change has come since.
    bool loginUIShown_ = false;
    std::shared_ptr<ui::ViewController> splashBanner_;
};

}  // namespace kartova
