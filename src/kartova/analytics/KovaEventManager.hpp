#pragma once

#include "foundation/Date.hpp"
#include "foundation/Json.hpp"
#include "kartova/analytics/AddToCartEventSubject.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/RawEventHooks.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class AnalyticEvent;

/// Start times of ongoing events by their identifier. Thread-safe.
class AnalyticsEventTimer {
public:
    void startTimer(const OngoingAnalyticsEvent& event);
    /// Seconds since the matching start, which is forgotten; none without a start.
    std::optional<double> stopTimer(const OngoingAnalyticsEvent& event);

private:
    std::mutex mutex_;
    std::map<std::string, foundation::Date> startTime_;
};

/// The one door through which the SDK reports analytics: hands every event, user property,
/// user id and reset to its receivers, in registration order, on the caller's thread.
class KovaEventManager : public std::enable_shared_from_this<KovaEventManager> {
public:
    KovaEventManager();
    virtual ~KovaEventManager();
    KovaEventManager(const KovaEventManager&) = delete;
    KovaEventManager& operator=(const KovaEventManager&) = delete;

    /// The active manager, made once on first use by the customization layer's event slot.
    static std::shared_ptr<KovaEventManager> current();

    /// Appends a receiver. Safe while another thread delivers: deliveries walk a snapshot.
    virtual void setDelegate(std::shared_ptr<EventManagerDelegate> delegate);
    /// The receivers in registration order.
    std::vector<std::shared_ptr<EventManagerDelegate>> delegates() const;

    /// Every receiver's sendEvent(event).
    virtual void reportEvent(const AnalyticsEventProtocol& event);
    /// Remembers the start time under the event's identifier; nothing is sent.
    virtual void reportOngoingEventStarted(const OngoingAnalyticsEvent& event);
    /// Sets the duration since the matching start (when there is one), then delivers the event.
    virtual void reportOngoingEventFinished(OngoingAnalyticsEvent& event);
    /// A named event with its data to every receiver's sendEvent(name, params).
    virtual void sendRawEvent(const std::string& name, const Json& data);
    /// Every receiver's resetAnalyticsData().
    virtual void resetAnalyticsData();
    /// Every receiver's sendUserProperties(value, name), in registration order.
    virtual void sendUserProperties(const std::optional<std::string>& value, const std::string& name);
    /// The older stay-time path; nothing here, so the shelf can call it on any manager.
    virtual void prepareToSend(const AnalyticEvent& /*event*/) {}
    /// Registers the analytics hub once the platform configuration switches it on (once).
    virtual void didUpdatePlatformConfig();

    /// Delivers the user properties of the moment to every receiver of current(): "user_id" as
    /// the user id, every other key as a user property, values in their plain text form.
    static void setUserProperties();
    /// Where screens drop the values of an add-to-cart event; completed events go to every receiver.
    AddToCartEventSubject& addToCartSubject() { return addToCartSubject_; }

    /// The same delivery for a given user-property dictionary.
    void deliverUserProperties(const Json& properties) const;

    // Named hooks: nothing here; a retailer's manager overrides the ones it reports.
#define KARTOVA_DECLARE_HOOK(name) \
    virtual void name() {}
    KARTOVA_RAW_EVENT_HOOKS_WITHOUT_DATA(KARTOVA_DECLARE_HOOK)
#undef KARTOVA_DECLARE_HOOK
#define KARTOVA_DECLARE_HOOK(name) \
    virtual void name(const Json& /*data*/) {}
    KARTOVA_RAW_EVENT_HOOKS_WITH_DATA(KARTOVA_DECLARE_HOOK)
#undef KARTOVA_DECLARE_HOOK

    /// Calls the hook of that name, passing `data` to a hook that takes data (an empty object when
    /// none is given). False for a name that is no hook.
    bool performHook(std::string_view name, const Json* data = nullptr);
    /// Whether `name` is one of the hooks.
    static bool isHook(std::string_view name);

protected:
    /// The manager's own hub, made on first need.
    virtual std::shared_ptr<EventManagerDelegate> createAnalyticsHub();

private:
    using DelegateList = std::vector<std::shared_ptr<EventManagerDelegate>>;
    std::shared_ptr<const DelegateList> snapshot() const;

    mutable std::mutex mutex_;
    std::shared_ptr<const DelegateList> delegates_;
    std::mutex hubMutex_;  // serialises hub registrations
    std::shared_ptr<EventManagerDelegate> analyticsHub_;
    bool hubRegistered_ = false;
    AnalyticsEventTimer eventTimer_;
    AddToCartEventSubject addToCartSubject_;
};

/// The plain text form of a user-property value: numbers as digits, Booleans as "true"/"false",
/// strings as themselves.
std::string userPropertyText(const Json& value);

}  // namespace kartova
