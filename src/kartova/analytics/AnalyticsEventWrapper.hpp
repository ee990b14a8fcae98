#pragma once

#include "foundation/Json.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/AnalyticsProperties.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// One event with the analytics properties of the moment it was stored: what the store writes
/// and reads and what a bulk carries.
class AnalyticsEventWrapper final : public AnalyticsEventProtocol {
public:
    AnalyticsEventWrapper(const AnalyticsEventProtocol& event, AnalyticsProperties properties);
    AnalyticsEventWrapper(std::string name, std::shared_ptr<const AnalyticsEventParams> params, KovaEventInfo info,
                          AnalyticsProperties properties);
    /// From a stored record's dictionary ("event_name", "event_params", "event_info",
    /// "analytics_properties"); none, with a log line, when it cannot be rebuilt.
    static std::optional<AnalyticsEventWrapper> fromDictionary(const Json& dictionary);

    std::string name() const override { return name_; }
    std::shared_ptr<const AnalyticsEventParams> params() const override { return params_; }
    const AnalyticsEventInfo& info() const override { return info_; }
    const KovaEventInfo& eventInfo() const { return info_; }
    const AnalyticsProperties& properties() const { return properties_; }

    /// The event's object in an upload: name and params, then the general block, then the
    /// information, a later entry replacing an earlier one.
    Json toServerEventsDict() const;

private:
    std::string name_;
    std::shared_ptr<const AnalyticsEventParams> params_;
    KovaEventInfo info_;
    AnalyticsProperties properties_;
};

}  // namespace kartova
