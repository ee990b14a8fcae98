#pragma once

#include "foundation/Json.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// Anything that flattens into a dictionary of event parameters (a JSON object).
class Parameterizable {
public:
    virtual ~Parameterizable() = default;
    virtual Json toParameters() const = 0;
};

/// The parameter part of an event.
class AnalyticsEventParams : public Parameterizable {};

namespace AnalyticsEvent {

/// The screens an event may name; the text is what "screen_class_name" carries.
enum class Screen {
    splash,
    login,
    loginProfileDetails,
    loginAddress,
    forgotPassword,
    registration,
    onBoardingScreen,
    dailyDeals,
    phoneAuthentication,
    privacyPolicy,
    homepage,
    smartShelf,
    shelves,
    userProfile,
    checkout,
    checkoutSummary,
    purchaseComplete,
    smsAuth,
    storePicker,
    registrationComplete,
};

std::string_view toString(Screen screen);
/// Exact match of the text (case matters).
std::optional<Screen> screenFromString(std::string_view text);

}  // namespace AnalyticsEvent

/// What travels with every event: its id, its time stamp and the screen it happened on.
class AnalyticsEventInfo : public Parameterizable {
public:
    virtual const std::string& id() const = 0;
    virtual const std::string& timestamp() const = 0;
    virtual std::optional<AnalyticsEvent::Screen> screen() const = 0;
};

/// An event: a name, optional parameters and its information record.
class AnalyticsEventProtocol : public Parameterizable {
public:
    virtual std::string name() const = 0;
    virtual std::shared_ptr<const AnalyticsEventParams> params() const = 0;
    virtual const AnalyticsEventInfo& info() const = 0;

    /// The parameters with the information on top. Information keys that a parameter dictionary
    /// carries are dropped first, so an event never passes on another event's id, time or screen.
    Json toParameters() const override;
};

/// An event whose duration is measured between a start and a finish.
class OngoingAnalyticsEvent : public AnalyticsEventProtocol {
public:
    virtual void setDuration(double seconds) = 0;
    /// The key under which the start time is kept.
    virtual std::string identifier() const = 0;
};

/// The information record every reporter builds for its event.
class KovaEventInfo final : public AnalyticsEventInfo {
public:
    /// `timestamp` defaults to now (see currentTimestamp).
    explicit KovaEventInfo(std::string id, std::optional<std::string> timestamp = std::nullopt,
                           std::optional<AnalyticsEvent::Screen> screen = std::nullopt);
    /// A new upper-case UUID, the current time stamp and the given screen.
    static KovaEventInfo make(std::optional<AnalyticsEvent::Screen> screen = std::nullopt);
    /// Rebuilds a record from toParameters() output; none without textual "event_id" and
    /// "event_timestamp". An unknown screen text gives no screen.
    static std::optional<KovaEventInfo> fromParameters(const Json& parameters);

    /// Whole milliseconds since 1970 of the main queue's clock, as decimal text.
    static std::string currentTimestamp();
    /// The same for a given time (the fraction of a millisecond is cut off).
    static std::string timestampText(double secondsSince1970);

    const std::string& id() const override { return id_; }
    const std::string& timestamp() const override { return timestamp_; }
    std::optional<AnalyticsEvent::Screen> screen() const override { return screen_; }
    Json toParameters() const override;

private:
    std::string id_;
    std::string timestamp_;
    std::optional<AnalyticsEvent::Screen> screen_;
};

/// An event that keeps its parameters and information as given; subclasses choose the name.
class StoredAnalyticsEvent : public AnalyticsEventProtocol {
public:
    std::shared_ptr<const AnalyticsEventParams> params() const override { return params_; }
    const AnalyticsEventInfo& info() const override { return info_; }

protected:
    StoredAnalyticsEvent(KovaEventInfo info, std::shared_ptr<const AnalyticsEventParams> params)
        : params_(std::move(params)), info_(std::move(info)) {}

private:
    std::shared_ptr<const AnalyticsEventParams> params_;
    KovaEventInfo info_;
};

/// A plain parameter dictionary as event parameters.
class KovaEventParams final : public AnalyticsEventParams {
public:
    explicit KovaEventParams(Json params);
    const Json& params() const { return *params_; }
    Json toParameters() const override { return *params_; }

private:
    std::shared_ptr<const Json> params_;
};

/// The screen that views reporting their own events name.
struct AnalyticsContext {
    AnalyticsEvent::Screen screen;
};

/// A receiver of the event manager. Calls arrive on the reporting thread; receivers only hand
/// work on and return quickly.
class EventManagerDelegate {
public:
    virtual ~EventManagerDelegate() = default;

    virtual void sendEvent(const std::string& name, const Json& params) = 0;
    virtual void sendEvent(const AnalyticsEventProtocol& event) = 0;
    virtual void sendUserIDToProvider(const std::string& value) = 0;
    virtual void startMeasurement(const std::string& /*name*/) {}
    virtual void stopMeasurement() {}
    virtual void measure(const std::string& /*name*/, const std::function<void(std::function<void()>)>& block) {
        if (block) block([] {});
    }
    virtual void sendUserProperties(const std::optional<std::string>& value, const std::string& name) = 0;
    virtual void resetAnalyticsData() = 0;
    virtual void createEcommerceEvent(const Json& /*params*/) {}
    virtual void sendScreenName(const Json& /*params*/) {}
};

}  // namespace kartova
