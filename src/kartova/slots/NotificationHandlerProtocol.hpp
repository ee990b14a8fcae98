#pragma once

#include "foundation/Json.hpp"
#include "notifications/UserNotificationCenter.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace kartova {

/// What a background fetch started by a remote notification brought.
enum class BackgroundFetchResult { newData, noData, failed };

/// Optional (may be empty); handlers pass it on and never call it.
using FetchCompletionHandler = std::function<void(BackgroundFetchResult)>;

/// A link of the push chain: answers true when it took the push (the remote notification's
/// user information, a JSON object). Main thread only.
class NotificationHandlerProtocol {
public:
    virtual ~NotificationHandlerProtocol() = default;
    virtual bool handleNotification(const Json& payload, const FetchCompletionHandler& completion) = 0;
};

using NotificationHandlers = std::vector<std::shared_ptr<NotificationHandlerProtocol>>;

/// A handler that offers each push to its own handlers in order; the first true wins.
class NotificationHandlerHolderProtocol : public NotificationHandlerProtocol {
public:
    /// The dispatch order; built on first use and then kept.
    virtual NotificationHandlers handlers() = 0;
};

/// Offers `payload` to each handler in order and stops at the first that takes it.
bool dispatchToHandlers(const NotificationHandlers& handlers, const Json& payload,
                        const FetchCompletionHandler& completion);

/// How a handler would show its push as a local notification.
class NotificationCenterHandlerProtocol {
public:
    virtual ~NotificationCenterHandlerProtocol() = default;
    virtual void fetchRequest(const Json& payload,
                              const std::function<void(notifications::NotificationRequest)>& completion) = 0;
    virtual void handleUserNotification(const Json& payload) = 0;
};

}  // namespace kartova
