#pragma once

#include "foundation/Json.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::notifications {

/// A button of a delivered notification.
struct NotificationAction {
    enum Options : unsigned { none = 0, authenticationRequired = 1u << 0, destructive = 1u << 1, foreground = 1u << 2 };

    std::string identifier;
    std::string title;
    unsigned options = none;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

/// A kind of notification with its actions; a delivered notification names its category.
struct NotificationCategory {
    enum Options : unsigned { none = 0, customDismissAction = 1u << 0, allowInCarPlay = 1u << 1 };

    std::string identifier;
    std::vector<NotificationAction> actions;
    std::vector<std::string> intentIdentifiers;
    unsigned options = none;
    /// Shown instead of the body while previews are hidden (newer systems only).
    std::optional<std::string> hiddenPreviewsBodyPlaceholder;
    /// Summary of a group of this category (newer systems only).
    std::optional<std::string> categorySummaryFormat;

    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

/// What a local notification shows, and when.
struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    std::string categoryIdentifier;
    Json userInfo = Json::object();
};

/// A notification as it was delivered.
struct DeliveredNotification {
    /// Seconds since 1970.
    double date = 0;
    NotificationRequest request;
};

/// What the shopper did with a delivered notification: tapped it, dismissed it, or tapped one
/// of its actions.
struct NotificationResponse {
    static constexpr const char* defaultActionIdentifier = "UNNotificationDefaultActionIdentifier";
    static constexpr const char* dismissActionIdentifier = "UNNotificationDismissActionIdentifier";

    DeliveredNotification notification;
    std::string actionIdentifier = defaultActionIdentifier;
};

class UserNotificationCenter;

class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    /// The handler must be called exactly once, when the response has been handled; it may be
    /// called from any thread.
    virtual void userNotificationCenterDidReceive(UserNotificationCenter& center, const NotificationResponse& response,
                                                  std::function<void()> completionHandler) = 0;
};

/// Stand-in for the system's user-notification centre: authorisation, the application's
/// notification categories and pending local notifications. It reaches no system service; it
/// keeps what the real centre keeps, answers as a test scripts it, and records every call.
/// Completions run on the centre's own serial queue, never on the caller's thread, as the
/// framework's do. Every operation may be called from any thread.
class UserNotificationCenter {
public:
    enum AuthorizationOptions : unsigned { badge = 1u << 0, sound = 1u << 1, alert = 1u << 2 };
    enum class AuthorizationStatus { notDetermined, denied, authorized };

    /// The process's centre; reset with the shared instances.
    static UserNotificationCenter& current();

    void requestAuthorization(unsigned options, std::function<void(bool granted)> completion);
    AuthorizationStatus authorizationStatus() const;

    /// Hands the registered categories to `completion` on the centre's queue.
    void getNotificationCategories(std::function<void(std::vector<NotificationCategory>)> completion);
    /// Replaces every registered category (of this application and of anything in it).
    void setNotificationCategories(std::vector<NotificationCategory> categories);
    /// The categories registered now (read at once).
    std::vector<NotificationCategory> notificationCategories() const;

    void add(NotificationRequest request);
    std::vector<NotificationRequest> pendingRequests() const;

    /// The running system's major version (the newer category fields need 12 or later).
    int systemMajorVersion() const;

    /// Held weakly; responses are handed to it on the main queue.
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);
    std::shared_ptr<UserNotificationCenterDelegate> delegate() const;

    // --- Scripting and inspection (tests) --------------------------------------------------
    /// The answer the next authorisation requests get (default: granted).
    void setAuthorizationAnswer(bool granted);
    void setSystemMajorVersion(int version);
    /// How many times the categories were set.
    int setCategoriesCount() const;
    /// The shopper answers a notification: the delegate hears it on the main queue (nothing
    /// happens without a delegate). Returns the response's number for the counters below.
    int deliverResponse(NotificationResponse response);
    /// Whether the completion handler of that response has been called.
    bool isResponseCompleted(int response) const;
    /// Calls of completion handlers beyond the first, over all responses (a fault of the handler).
    int extraCompletionCalls() const;
    /// Responses whose handler was dropped without being called (a fault of the handler).
    int droppedCompletions() const;
    /// Waits until every completion queued so far has run.
    void flush();

    void reset();

    /// Implementation detail shared with the completion bookkeeping.
    struct State;

private:
    UserNotificationCenter();
    mutable std::mutex mutex_;
    std::shared_ptr<State> state_;
};

}  // namespace kartova::notifications
