#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kartova {

/// A user of the host application, or one the SDK signed in or registered.
class KVUser {
public:
    explicit KVUser(std::string sessionToken) : sessionToken(std::move(sessionToken)) {}
    std::string sessionToken;
};

/// The host's delegate: told about sign-in, registration, sign-out and the end of the flow.
class KVDelegate {
public:
    virtual ~KVDelegate() = default;
    virtual void userRegistered(const KVUser& user) = 0;
    virtual void userLoggedIn(const KVUser& user) = 0;
    virtual void userLoggedOut() = 0;
    virtual void flowFinished() = 0;
};

/// Where the host wants the flow to open; no destinations exist in this version.
enum class KVRedirectAction {};

/// What the SDK remembers of the host between the start and the end of its flow.
class SDKConsumerSession {
public:
    static SDKConsumerSession& shared();

    /// Held weakly: a released delegate is skipped silently.
    std::shared_ptr<KVDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<KVDelegate>& delegate);
    /// The host's own window, made key again when the flow ends.
    std::shared_ptr<ui::Window> window() const;
    void setWindow(std::shared_ptr<ui::Window> window);
    /// The host user's token the SDK has adopted.
    std::optional<std::string> userSessionToken() const;
    void setUserSessionToken(std::optional<std::string> token);

private:
    mutable std::mutex mutex_;
    std::weak_ptr<KVDelegate> delegate_;
    std::shared_ptr<ui::Window> window_;
    std::optional<std::string> userSessionToken_;
};

}  // namespace kartova
