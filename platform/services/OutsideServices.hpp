#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace kartova::services {

/// Stand-ins for the outside services the application registers at launch. None reaches a real
/// service: each keeps what it was given, so start-up can be checked. Thread-safe; reset with the
/// shared instances.
class OutsideServices {
public:
    static OutsideServices& shared();

    /// The maps and places services' key.
    void provideMapsKey(std::string key);
    std::optional<std::string> mapsKey() const;

    void startCrashReporter();
    bool isCrashReporterStarted() const;

    /// The identity provider's sign-in client: its id, and the URLs handed to it (it takes none).
    void setSignInClientID(std::string clientID);
    std::optional<std::string> signInClientID() const;
    bool handleSignInURL(const std::string& url);

    /// Asks for remote notifications; a device token can then be delivered with
    /// deliverDeviceToken(), which calls the handler set here.
    void registerForRemoteNotifications(std::function<void(const std::string& deviceToken)> onToken);
    bool isRegisteredForRemoteNotifications() const;
    void deliverDeviceToken(const std::string& deviceToken);

    void reset();

private:
    mutable std::mutex mutex_;
    std::optional<std::string> mapsKey_;
    bool crashReporter_ = false;
    std::optional<std::string> signInClientID_;
    bool remoteRegistered_ = false;
    std::function<void(const std::string&)> onToken_;
};

}  // namespace kartova::services
