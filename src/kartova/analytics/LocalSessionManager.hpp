#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace kartova {

/// The device's own analytics session, whose id travels as "Session-Id" with every backend
/// request and with every stored event.
class LocalSessionManager {
public:
    struct LocalSessionInfo {
        std::string id;
        bool isEngaged = false;
        bool isBounced = false;
    };

    /// Starts with the id stored under "localSessionID" in the "Data" store, else a new UUID.
    LocalSessionManager();

    /// The process's local session (the SDK core object's `localSession`).
    static std::shared_ptr<LocalSessionManager> shared();

    /// The current session's state. Thread-safe: requests ask for it on the session's thread.
    LocalSessionInfo getLocalSessionInfo();

private:
    std::mutex mutex_;
    LocalSessionInfo info_;
};

}  // namespace kartova
