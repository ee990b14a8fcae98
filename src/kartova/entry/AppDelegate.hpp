#pragma once

#include "foundation/Json.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/slots/NotificationHandlerProtocol.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// The SDK build's application delegate: starts the SDK for the build's retailer, registers the
/// outside services, forwards URLs, pushes and the application's state changes. Main thread.
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();

    /// The host's window; none after construction.
    std::shared_ptr<ui::Window> window;

    /// `launchOptions`: a JSON object (none: null). Always true.
    bool didFinishLaunching(const Json& launchOptions);
    void registerThirdPartyLibraries();

    bool openURL(const std::string& url, const Json& options);

    void didReceiveRegistrationToken(const std::string& token);
    void didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken);
    void didFailToRegisterForRemoteNotifications(const std::string& error);
    void didReceiveRemoteNotification(const Json& payload, FetchCompletionHandler completion = nullptr);

    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void willChangeStatusBarFrame(double height);

    /// Run on every return to the foreground. The contacts refresh belongs to the shared-basket
    /// contacts (it refreshes only when the contacts permission is granted); the restore belongs
    /// to the shelf, which shows its rich content at full size again when `visible` is the shelf
    /// in that state. `visible` is the screen the shopper sees under the window's root. Either
    /// may be absent (nullptr uninstalls).
    using ContactsRefresher = std::function<void()>;
    using ForegroundScreenRestorer = std::function<void(ui::ViewController& visible)>;
    static void setContactsRefresher(ContactsRefresher refresher);
    static void setForegroundScreenRestorer(ForegroundScreenRestorer restorer);

private:
    std::vector<foundation::NotificationObserver> observers_;
};

}  // namespace kartova
