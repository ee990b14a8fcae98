// kartova-host [--seconds <n>]
// Starts the SDK as the application does: the SDK's application delegate finishes launching with a
// host window, then the main queue runs start-up (configuration, resources, catalogue) for the given
// time (default 30 s) and the process exits. The backend is the build's pre-production host, or the
// address in KARTOVA_BACKEND_HOST (for example the loopback demo backend).
#include "dispatch/MainQueue.hpp"

#include <nlohmann/json.hpp>
#include "kartova/entry/AppDelegate.hpp"
#include "ui/app/Window.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

int main(int argc, char** argv) {
    double seconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--seconds" && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
        } else {
            std::cerr << "usage: kartova-host [--seconds <n>]\n";
            return 2;
        }
    }
    auto delegate = std::make_shared<kartova::AppDelegate>();
    delegate->window = std::make_shared<kartova::ui::Window>();
    delegate->didFinishLaunching(kartova::Json());
    auto& queue = kartova::dispatch::MainQueue::shared();
    queue.runUntil([] { return false; }, seconds);
    return 0;
}
