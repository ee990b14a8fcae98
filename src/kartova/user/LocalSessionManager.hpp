#pragma once

#include "foundation/NotificationCenter.hpp"

#include <memory>
#include <mutex>
#include <string>

namespace kartova {

/// The device's own analytics session, whose id travels as "Session-Id" with every backend
/// request and with every stored event. A session opens on first use; the first use after more
/// than 30 minutes in the background opens a new one. The start and the background dates live
/// in the "Data" store and outlive the process; the id lives in memory.
class LocalSessionManager {
public:
    struct LocalSessionInfo {
        std::string id;
        bool isEngaged = false;
        bool isBounced = false;
    };

    /// Starts with the id stored under "localSessionID" in the "Data" store, else a new UUID,
    /// and listens for the application entering the background.
    LocalSessionManager();
    virtual ~LocalSessionManager() = default;

    /// The process's local session (the SDK core object's `localSession`).
    static std::shared_ptr<LocalSessionManager> shared();

    /// The current session's state, brought up to date (it may open or renew the session).
    /// Thread-safe: events and requests ask for it on their own threads.
    virtual LocalSessionInfo getLocalSessionInfo();

    /// A background period that began after the session start has lasted over 30 minutes.
    static bool isEngagedSession();
    /// No session start is stored, or the session is younger than 10 seconds.
    static bool isInBouncedSession();

    /// Records the start of an inactive period.
    void applicationDidEnterBackground();

private:
    std::mutex mutex_;
    LocalSessionInfo info_;
    foundation::NotificationObserver backgroundObserver_;
};

}  // namespace kartova
