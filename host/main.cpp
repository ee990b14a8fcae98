// kartova-host [--seconds <n>] [--screens <folder>] [--report <file>]
// kartova-host --walk --screens <folder> --sms-code <code> [--phone <number>] [--language en|he] [--report <file>]
// Starts the SDK as the application does: the SDK's application delegate finishes launching with a
// host window, then the main queue runs start-up (configuration, resources, catalogue download with
// its progress bar, the launch states) until the shopper's first screen is reached with the
// catalogue prepared, or for at most the given time (default 120 s). Each screen the SDK window
// shows is written as a PNG under the screens folder. The backend is the build's pre-production
// host, or the address in KARTOVA_BACKEND_HOST (for example the loopback demo backend). The
// progress report goes to stdout, or to the report file (the SDK's own log stays on stdout and
// stderr).
// Exit status: 0 when start-up finished with the catalogue prepared, 1 otherwise.
// With --walk the host walks the shopper's whole road instead (see DemoWalk.hpp): exit status 0
// when every step that is built reached its screen and state.
#include "DemoWalk.hpp"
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
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: kartova-host [--seconds <n>] [--screens <folder>] [--report <file>]\n"
    "       kartova-host --walk --screens <folder> --sms-code <code> [--phone <number>] [--language en|he]\n"
    "                    [--report <file>]\n"
    "       kartova-host --help\n"
    "Starts the SDK as the Brenmoor application and follows start-up for at most the given seconds\n"
    "(default 120), writing each screen as a PNG; with --walk it walks the shopper's whole road on the\n"
    "real screens instead, one line and one PNG per step, with index.html as the contact sheet.\n"
    "The backend is KARTOVA_BACKEND_HOST (for example the loopback demo backend).\n";

int refuse(const std::string& message) {
    std::cerr << "kartova-host: " << message << " (kartova-host --help shows the usage)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 120;
    std::optional<std::filesystem::path> screens;
    std::optional<std::filesystem::path> reportFile;
    bool walk = false;
    kartova::host::WalkOptions walkOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--seconds" || arg == "--screens" || arg == "--report" || arg == "--sms-code" ||
                                arg == "--phone" || arg == "--language";
        if (takesValue && i + 1 >= argc) return refuse(std::string(arg) + " needs a value");
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--seconds") {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds > 0)) return refuse(std::string("bad --seconds ") + argv[i]);
        } else if (arg == "--screens") {
            screens = argv[++i];
        } else if (arg == "--report") {
            reportFile = argv[++i];
        } else if (arg == "--walk") {
            walk = true;
        } else if (arg == "--sms-code") {
            walkOptions.smsCode = argv[++i];
        } else if (arg == "--phone") {
            walkOptions.phoneNumber = argv[++i];
        } else if (arg == "--language") {
            walkOptions.language = argv[++i];
            if (walkOptions.language != "en" && walkOptions.language != "he") {
                return refuse("--language is en or he, not " + walkOptions.language);
            }
        } else {
            return refuse("unknown option " + std::string(arg));
        }
    }
    if (walk && (!screens || walkOptions.smsCode.empty())) return refuse("--walk needs --screens and --sms-code");
    std::ofstream reportStream;
    if (reportFile) {
        reportStream.open(*reportFile);
        if (!reportStream) {
            std::cerr << "kartova-host: cannot write " << reportFile->string() << "\n";
            return 2;
        }
    }
    std::ostream& report = reportFile ? reportStream : std::cout;
    if (walk) {
        walkOptions.screensFolder = *screens;
        walkOptions.layerFactory = [] { return std::make_shared<kartova::BrenmoorCustomizationLayer>(); };
        kartova::host::DemoWalk road(walkOptions, report);
        const bool passed = road.run();
        kartova::foundation::finishBackgroundWork(10);
        return passed ? 0 : 1;
    }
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
