#pragma once

#include "foundation/Json.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/api/SDKConsumerSession.hpp"
#include "kartova/api/SDKManager.hpp"
#include "kartova/entry/AppLauncher.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kartova {


/// The SDK's surface towards the host application.
class KartovaSDK : public WindowProvider {
public:
    static KartovaSDK& shared();

    /// Prepares and starts the SDK for "brenmoor" or "halvessa" (exact); false for any other id.
    /// Main thread.
    bool initialize(const std::string& platformID);
    /// Shows the SDK's window; adopts the host's user when one is given. Any thread.
    void startKartovaFlow(std::shared_ptr<ui::Window> window, const std::shared_ptr<KVDelegate>& delegate,
                          std::optional<KVUser> user, std::optional<KVRedirectAction> redirect);
    void launch(Json launchOptions);
    /// The retailer's customization layer that initialize() starts the SDK with (the generic
    /// one when none is set). The host sets it before launching.
    void setCustomizationLayerFactory(AppLauncher::LayerFactory factory) { layerFactory_ = std::move(factory); }

    std::shared_ptr<ui::Window> window() const override { return window_; }
    const Json& launchOptions() const { return launchOptions_; }
    AppLauncher* launcher() const { return launcher_.get(); }

private:
    KartovaSDK();
    void loadKartovaUser(const KVUser& user);

    std::shared_ptr<ui::Window> window_;
    Json launchOptions_;
    std::unique_ptr<AppLauncher> launcher_;
    AppLauncher::LayerFactory layerFactory_;
};

}  // namespace kartova
