#pragma once

#include "foundation/NotificationCenter.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kartova {

/// The taller in-call status bar is showing (the application delegate records it).
bool isStatusBarInCall();
void setStatusBarInCall(bool inCall);

/// The host application's version texts.
struct AppInfo {
    /// The marketing version; "0.0.0" when the bundle gives none.
    static std::string shortVersionNumber();
    /// The build number; "1" when the bundle gives none.
    static std::string buildNumber();
};

/// Starts reachability listening once start-up has issued its first requests.
class ApplicationConnectivityMonitor {
public:
    static ApplicationConnectivityMonitor& shared();
    void start();
};

/// Told when the application becomes active or enters the background; both optional.
class ApplicationLifecycleObserverDelegate {
public:
    virtual ~ApplicationLifecycleObserverDelegate() = default;
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
};

/// Fans the application's active and background moments out to its observers, in the order they
/// were added. Observers are kept for the process.
class ApplicationLifecycleObserver {
public:
    static ApplicationLifecycleObserver& shared();

    /// Subscribes to the application's notifications on the first addition; an observer already
    /// listed is not added twice.
    void add(std::shared_ptr<ApplicationLifecycleObserverDelegate> observer);
    std::size_t count() const;

private:
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    std::vector<std::shared_ptr<ApplicationLifecycleObserverDelegate>> snapshot() const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ApplicationLifecycleObserverDelegate>> observers_;
    foundation::NotificationObserver becameActive_;
    foundation::NotificationObserver enteredBackground_;
};

}  // namespace kartova
