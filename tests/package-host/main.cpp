// A host application outside the SDK's tree, built against the installed Kartova package: it
// starts the SDK as the Brenmoor application, headless, and waits until the retailer's splash is
// on screen. The backend is KARTOVA_BACKEND_HOST.
// Exit status: 0 once the splash shows, 1 if it does not within 120 s.
#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashViewController.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <iostream>
#include <memory>

namespace {

// Whether the splash is the root's or a child's or presented screen.
bool showsSplash(const kartova::ui::ViewController* controller) {
    if (!controller) return false;
    if (dynamic_cast<const kartova::BrenmoorSplashViewController*>(controller)) return true;
    for (const auto& child : controller->children()) {
        if (showsSplash(child.get())) return true;
    }
    return showsSplash(controller->presentedViewController());
}

}  // namespace

int main() {
    auto& queue = kartova::dispatch::MainQueue::shared();
    queue.bindToCurrentThread();
    // Text is measured with Pango, as the screens are drawn.
    kartova::render::PangoTextMeasurer::install();

    auto& sdk = kartova::KartovaSDK::shared();
    sdk.setCustomizationLayerFactory([] { return std::make_shared<kartova::BrenmoorCustomizationLayer>(); });
    auto delegate = std::make_shared<kartova::AppDelegate>();
    delegate->window = std::make_shared<kartova::ui::Window>();
    delegate->didFinishLaunching(kartova::Json());

    const bool shown = queue.runUntil(
        [&sdk] {
            const auto window = sdk.window();
            return window && showsSplash(kartova::ui::rootViewController(*window));
        },
        120);
    std::cout << (shown ? "package host: the splash is on screen" : "package host: no splash within 120 s") << std::endl;
    // Transfers still running would otherwise meet the statics that exit destroys.
    kartova::foundation::finishBackgroundWork(10);
    return shown ? 0 : 1;
}
