#pragma once

#include "foundation/Json.hpp"
#include "kartova/analytics/AnalyticsEventWrapper.hpp"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Device clock minus the events service's clock, in seconds.
struct BulkProperties final : Parameterizable {
    double timeOffset = 0;
    explicit BulkProperties(double offset = 0) : timeOffset(offset) {}
    Json toParameters() const override;
};

/// Consecutive events with equal device, application and user blocks, at most maxBulkSize.
class EventsBulk {
public:
    EventsBulk(BulkProperties bulkProperties, std::int64_t maxBulkSize);

    const std::string& id() const { return id_; }
    const std::vector<AnalyticsEventWrapper>& events() const { return events_; }
    const std::optional<AnalyticsProperties>& analyticsProperties() const { return analyticsProperties_; }
    const BulkProperties& bulkProperties() const { return bulkProperties_; }
    std::size_t bulkSize() const { return events_.size(); }
    bool hasPlace() const { return static_cast<std::int64_t>(events_.size()) < maxBulkSize_; }

    /// Appends when there is place; the first event's properties become the bulk's.
    bool addEvent(const AnalyticsEventWrapper& event);
    /// True for an empty bulk, else when the event's device, application and user blocks equal
    /// the bulk's (the general block travels with each event).
    bool canInclude(const AnalyticsEventWrapper& event) const;
    /// The upload body; an empty object for a bulk without events.
    Json toServerParameters() const;

private:
    std::string id_;
    std::vector<AnalyticsEventWrapper> events_;
    std::optional<AnalyticsProperties> analyticsProperties_;
    BulkProperties bulkProperties_;
    std::int64_t maxBulkSize_;
};

/// Splits stored events into bulks and keeps the process's bulk properties.
class BulkFactory {
public:
    BulkFactory() = delete;

    static constexpr std::int64_t kDefaultMaxBulkSize = 100;

    /// The configured size, read once per process; a size below 1 reads as the default.
    static std::int64_t maxBulkSize();
    /// The bulks of `events`, in order; none for no events. Never an empty bulk.
    static std::vector<EventsBulk> createBulk(const std::vector<AnalyticsEventWrapper>& events,
                                              const BulkProperties& properties);
    static std::vector<EventsBulk> createBulk(const std::vector<AnalyticsEventWrapper>& events,
                                              const BulkProperties& properties, std::int64_t maxBulkSize);

    static std::optional<BulkProperties> bulkProperties();
    static void setBulkProperties(BulkProperties properties);
};

}  // namespace kartova
