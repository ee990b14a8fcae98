#pragma once

#include "foundation/Json.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/common/EnvironmentConfig.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/common/PlatformId.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace kartova {

class CustomizationLayerProtocol;
class ExtractedLogic;
class WindowProvider;

/// Starts the SDK for one retailer build: owns the window shell, follows the two notifications
/// that move start-up on after the splash, and hands everything to the core start-up.
class AppLauncher {
public:
    using LayerFactory = std::function<std::shared_ptr<CustomizationLayerProtocol>()>;

    /// Sets the build-wide values (environment, retailer, sign-in settings, REST address) and
    /// starts listening for "PlatformConfigUpdated" and "DataBaseDownloadFinished".
    AppLauncher(Json launchOptions, PlatformId platformId, const WindowProvider* windowProvider,
                EnvironmentConfig envConfig, LoginCustomization loginCustomization);
    ~AppLauncher();

    /// Builds the retailer's customization layer and runs the core start-up. Once.
    void launch();

    /// The layer the launch builds (tests and retailer variants replace it before launch()).
    void setLayerFactory(LayerFactory factory) { layerFactory_ = std::move(factory); }
    const std::shared_ptr<ExtractedLogic>& extracted() const { return extracted_; }

private:
    void platformConfigUpdated();
    void databaseUpdated();

    std::shared_ptr<ExtractedLogic> extracted_;
    Json launchOptions_;
    LayerFactory layerFactory_;
    foundation::NotificationObserver platformConfigUpdatedObserver_;
    foundation::NotificationObserver databaseUpdatedObserver_;
    std::atomic<bool> reportedDatabaseReady_{false};
};

}  // namespace kartova
