#pragma once

#include "foundation/Json.hpp"
#include "foundation/NotificationCenter.hpp"

#include <functional>
#include <memory>
#include <mutex>

namespace kartova {

class AppLifecycleAnalyticsReporter;
class CustomizationLayerProtocol;
class KartovaDelegate;
class LocalSessionManager;

/// The SDK's start-up core: installs the retailer's customization layer, clears stale data after
/// an SDK update, starts the settings stores and the process observers, does the first-launch
/// work and takes one of two roads to the splash.
class Kartova {
public:
    static Kartova& main();

    /// Runs start-up once, on the main thread, while the application finishes launching.
    /// `launchOptions` is a JSON object (none: null).
    static void initialize(std::shared_ptr<KartovaDelegate> delegate, bool platformPreInstalledWithPlist,
                           bool debugMode, const Json& launchOptions,
                           std::shared_ptr<CustomizationLayerProtocol> customizationLayer);

    /// Stops listening for the resources and opens the splash, once per process.
    void startUI();
    /// Loads the application configuration on a first launch; the splash error bar's retry.
    void loadPlatfromForFirstLaunch();

    static bool debugPrintEnabled();

    /// Shows the splash error bar after a failed first-launch load (start-up installs the message
    /// bar's); without one the failure is only logged. `retry` reloads.
    using SplashErrorPresenter = std::function<void(std::function<void()> retry)>;
    static void setSplashErrorPresenter(SplashErrorPresenter presenter);
    /// Loads the home page's data once the configuration is in (the home page installs it).
    static void setHomePageDataLoader(std::function<void()> loader);

    LocalSessionManager& localSession();

private:
    Kartova();
    static void removeAllDataIfNeeded();
    static void immediateRoad();
    static void loadRemoteResources();
    void observeRemoteResources();

    std::unique_ptr<LocalSessionManager> localSession_;
    std::shared_ptr<AppLifecycleAnalyticsReporter> appLifecycleReporter_;
    std::mutex mutex_;
    foundation::NotificationObserver resourcesLoaded_;
};

}  // namespace kartova
