#pragma once

// What the tests of roads from the app's start share: the host's window provider, a loopback
// backend counted as reachable, the start-up shell, and the shopper's way from the shelf into
// the profile.

#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kartova::test {

class RoadWindow : public WindowProvider {
public:
    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::shared_ptr<ui::Window> window_;
};

/// The backend at `port` counted as reachable from now on, as the app's reachability: the shelf
/// opens the profile only while the backend can be reached.
inline std::shared_ptr<net::Reachability> reachableBackend(int port) {
    auto reachability = net::Reachability::create("127.0.0.1", {.port = port, .probeInterval = 3600});
    Reachability::useManager(reachability);
    (void)Reachability::isReachable();
    reachability->forceStatus(net::Reachability::Status::reachable);
    return reachability;
}

/// A screen fixture (`Base`) that starts the application as the host does.
template <class Base>
class AppStartRoadTest : public Base {
protected:
    void reachBackend(int port) {
        reachability = reachableBackend(port);
        this->drain();
    }

    /// The start-up's hooks and the host's shell over the test's window, as the SDK's delegate.
    void startTheShell() {
        installStartUpHooks();
        provider.window_ = this->windowPtr();
        shell = std::make_shared<ExtractedLogic>(&provider, EnvironmentConfig{}, PlatformId::brenmoor, LoginCustomization{});
        setAppDelegate(shell);
    }

    ui::NavigationController* stack() {
        return dynamic_cast<ui::NavigationController*>(ui::rootViewController(this->window()));
    }

    /// Opens the app on the shelf (the backend at `apiURL`) and the profile from the shelf's user
    /// area, as the shopper does; none (with the failure recorded) when either does not show.
    ProfileViewController* openProfileFromTheShelf(const std::string& apiURL) {
        ExtractedLogic::setIsHomepageFirst(false);
        manager->openApp();
        this->settle();
        // The start-up's environment has no backend address here: the demo backend's.
        Constants::setURL_API(apiURL);
        auto* shelf = stack() ? dynamic_cast<ShelfViewController*>(stack()->topViewController()) : nullptr;
        if (!shelf || !shelf->leftButtonWindow) {
            ADD_FAILURE() << "the app opens on the shelf";
            return nullptr;
        }
        // The shopper's own corner of the shelf's bar opens the profile.
        const auto& area = *shelf->leftButtonWindow;
        const double x = shelf->userAreaOnTheRight() ? area.bounds().width() - 5 : 5;
        this->touch().tap(area.convertPointTo({x, area.bounds().height() / 2}, nullptr));
        this->settle(2);
        auto* profile = dynamic_cast<ProfileViewController*>(stack()->topViewController());
        if (!profile) ADD_FAILURE() << "the shelf's user area opens the profile";
        return profile;
    }

    std::shared_ptr<net::Reachability> reachability;
    RoadWindow provider;
    std::shared_ptr<ExtractedLogic> shell;
    std::shared_ptr<DefaultLaunchManager> manager;
};

}  // namespace kartova::test
