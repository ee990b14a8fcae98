// kartova-host [--seconds <n>] [--screens <folder>] [--report <file>]
// Starts the SDK as the application does: the SDK's application delegate finishes launching with a
// host window, then the main queue runs start-up (configuration, resources, catalogue download with
// its progress bar, the launch states) until the shopper's first screen is reached with the
// catalogue prepared, or for at most the given time (default 120 s). Each screen the SDK window
// shows is written as a PNG under the screens folder. The backend is the build's pre-production
// host, or the address in KARTOVA_BACKEND_HOST (for example the loopback demo backend). The
// progress report goes to stdout, or to the report file (the SDK's own log stays on stdout and
// stderr).
// Exit status: 0 when start-up finished with the catalogue prepared, 1 otherwise.
#include "StartUpWatcher.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "ui/app/Window.hpp"


#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

int main(int argc, char** argv) {
    double seconds = 120;
    std::optional<std::filesystem::path> screens;
    std::optional<std::filesystem::path> reportFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
        } else if (arg == "--screens" && i + 1 < argc) {
            screens = argv[++i];
        } else if (arg == "--report" && i + 1 < argc) {
            reportFile = argv[++i];
        } else {
            std::cerr << "usage: kartova-host [--seconds <n>] [--screens <folder>] [--report <file>]\n";
            return 2;
        }
    }
    std::ofstream reportStream;
    if (reportFile) {
        reportStream.open(*reportFile);
        if (!reportStream) {
            std::cerr << "kartova-host: cannot write " << reportFile->string() << "\n";
            return 2;
        }
    }
    std::ostream& report = reportFile ? reportStream : std::cout;
    using kartova::host::StartUpWatcher;
    auto& queue = kartova::dispatch::MainQueue::shared();
    queue.bindToCurrentThread();
    kartova::render::PangoTextMeasurer::install();

    // The build's retailer: the SDK starts with the Brenmoor customization layer.
    kartova::KartovaSDK::shared().setCustomizationLayerFactory(
        [] { return std::make_shared<kartova::BrenmoorCustomizationLayer>(); });
    auto delegate = std::make_shared<kartova::AppDelegate>();
    delegate->window = std::make_shared<kartova::ui::Window>();
    StartUpWatcher watcher([] { return kartova::KartovaSDK::shared().window(); }, report, screens);
    delegate->didFinishLaunching(kartova::Json());
    queue.runUntil([&watcher] { return watcher.outcome() != StartUpWatcher::Outcome::running; }, seconds);
    if (watcher.outcome() == StartUpWatcher::Outcome::running) {
        report << "\nstart-up did not finish within " << seconds << " s" << std::endl;
    }
    // Downloads and deliveries still running would otherwise meet the statics exit destroys.
    kartova::foundation::finishBackgroundWork(10);
    return watcher.outcome() == StartUpWatcher::Outcome::ready ? 0 : 1;
}
