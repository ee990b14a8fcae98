// kartova-host [--seconds <n>] [--screens <folder>] [--report <file>]
// kartova-host --walk --screens <folder> --sms-code <code> [--phone <number>] [--language en|he] [--report <file>]
//              [--backend-pid <pid>]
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
// when every step that is built reached its screen and state. With the demo backend's process id
// the walk stops the backend for a moment (SIGUSR1, serving again on SIGUSR2) to show the basket
// priced on the device.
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


#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: kartova-host [--seconds <n>] [--screens <folder>] [--report <file>]\n"
    "       kartova-host --walk --screens <folder> --sms-code <code> [--phone <number>] [--language en|he]\n"
    "                    [--report <file>] [--backend-pid <pid>]\n"
    "       kartova-host --help\n"
    "Starts the SDK as the Brenmoor application and follows start-up for at most the given seconds\n"
    "(default 120), writing each screen as a PNG; with --walk it walks the shopper's whole road on the\n"
    "real screens instead, one line and one PNG per step, with index.html as the contact sheet.\n"
    "The backend is KARTOVA_BACKEND_HOST (for example the loopback demo backend); with --backend-pid\n"
    "the walk stops that demo backend for a moment (SIGUSR1, then SIGUSR2) to show the offline price,\n"
    "and lets its held first catalogue download go on (SIGRTMIN) once the splash is drawn.\n";

// Whether something accepts connections at the backend's address ("http://127.0.0.1:8080").
bool backendAnswers(const std::string& address) {
    const auto scheme = address.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto colon = address.find(':', hostStart);
    if (colon == std::string::npos) return false;
    const auto host = address.substr(hostStart, colon - hostStart);
    const auto port = address.substr(colon + 1, address.find('/', colon) - colon - 1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return false;
    bool answered = false;
    for (auto* at = found; at && !answered; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype, at->ai_protocol);
        if (fd < 0) continue;
        answered = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0;
        ::close(fd);
    }
    freeaddrinfo(found);
    return answered;
}

// Signals the demo backend's process and waits (at most 5 s) until its address answers or not.
bool signalBackend(pid_t pid, int signal, bool answering) {
    const char* address = std::getenv("KARTOVA_BACKEND_HOST");
    if (!address || ::kill(pid, signal) != 0) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        if (backendAnswers(address) == answering) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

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
                                arg == "--phone" || arg == "--language" || arg == "--backend-pid";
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
        } else if (arg == "--backend-pid") {
            char* end = nullptr;
            const long pid = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || pid <= 1) return refuse(std::string("bad --backend-pid ") + argv[i]);
            const auto backend = static_cast<pid_t>(pid);
            walkOptions.stopBackend = [backend] { return signalBackend(backend, SIGUSR1, false); };
            walkOptions.startBackend = [backend] { return signalBackend(backend, SIGUSR2, true); };
            // A backend started with --hold-catalogue keeps the first download waiting until this.
            walkOptions.releaseCatalogue = [backend] { ::kill(backend, SIGRTMIN); };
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
        // At checkout the shopper also adds a delivery address, typed with the backend's suggestions.
        walkOptions.newAddress = walkOptions.language == "he"
                                     ? kartova::host::NewAddress{"תל", "תל אביב", "די", "דיזנגוף", "99"}
                                     : kartova::host::NewAddress{"Tel", "Tel Aviv", "Di", "Dizengoff", "99"};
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
