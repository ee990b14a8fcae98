#pragma once

// The fixture of the tests that run the whole application as the host starts it: the SDK's
// window and its main navigation, and a run of the application until something shows.

#include "kartova/entry/KartovaSDK.hpp"
#include "net/TransfersInFlight.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <chrono>
#include <functional>
#include <thread>

namespace kartova::host {

class HostAppTest : public test::KartovaTest {
protected:
    /// Runs the application, moving its clock, until `done` or 90 seconds of wall time.
    bool runUntilShown(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto ran = drain();
            if (done()) return true;
            if (ran == 0) {
                net::waitUntilNoTransferInFlight(0.5);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            advance(0.05);
        }
        return false;
    }

    ui::NavigationController* mainNavigation() const {
        const auto window = KartovaSDK::shared().window();
        auto* root = window ? ui::rootViewController(*window) : nullptr;
        return dynamic_cast<ui::NavigationController*>(root);
    }
    ui::ViewController* top() const {
        auto* navigation = mainNavigation();
        return navigation ? navigation->topViewController() : nullptr;
    }
};

}  // namespace kartova::host
