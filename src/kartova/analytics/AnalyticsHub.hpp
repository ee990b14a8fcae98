#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/EventsAPILayer.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kartova {

namespace dispatch {
class Timer;
}

class AnalyticsPersistency;
class EventsBulk;
struct BulkProperties;

/// Holder of the events API layer.
class AnalyticsNetwork {
public:
    explicit AnalyticsNetwork(std::shared_ptr<EventsAPILayerProtocol> apiLayer) : apiLayer_(std::move(apiLayer)) {}
    void sendEvent(const EventsBulk& bulk, std::function<void(EventsOutcome<Accepted>)> completion) {
        apiLayer_->sendBulk(bulk, std::move(completion));
    }
    EventsAPILayerProtocol& apiLayer() const { return *apiLayer_; }

private:
    std::shared_ptr<EventsAPILayerProtocol> apiLayer_;
};

/// The receiver that stores every event and uploads the stored events in bulks, in cycles
/// started by the stored count reaching the threshold or by a timer. One cycle at a time; a
/// failed cycle is retried by the timer after a growing pause, so uploads never stop; after a
/// cycle the service left unanswered, the next one also waits for the timer.
class AnalyticsHub final : public EventManagerDelegate, public std::enable_shared_from_this<AnalyticsHub> {
public:
    struct Settings {
        std::int64_t threshold = 50;
        double timeout = 120;  // seconds between ticks
    };

    /// The hub the event manager registers: the analytics database, the events service and the
    /// platform configuration's threshold and timeout; observation starts at once.
    static std::shared_ptr<AnalyticsHub> make();
    static std::shared_ptr<AnalyticsHub> make(std::shared_ptr<AnalyticsPersistency> persistency,
                                              std::shared_ptr<EventsAPILayerProtocol> apiLayer, Settings settings);
    ~AnalyticsHub() override;

    /// Stores the event with the properties of this moment; the write happens later.
    void sendEvent(const std::string& name, const Json& params) override;
    void sendEvent(const AnalyticsEventProtocol& event) override;
    // Stored events stay through a reset: they are uploaded as usual.
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}

    AnalyticsPersistency& persistency() const { return *persistency_; }
    bool isBusy() const { return busy_; }
    /// How many cycles in a row failed; the timer's pause doubles with each, up to 16 times.
    int consecutiveFailures() const { return failures_; }

private:
    AnalyticsHub(std::shared_ptr<AnalyticsPersistency> persistency, std::shared_ptr<EventsAPILayerProtocol> apiLayer,
                 Settings settings);

    void startObserving();
    void trigger(bool fromCount);
    void runCycle();
    void withBulkProperties(std::function<void(std::optional<BulkProperties>)> next);
    void sendBulks(std::shared_ptr<std::vector<EventsBulk>> bulks, std::size_t index);
    /// `unanswered`: the service did not answer; the next cycle waits for the timer.
    void endCycle(bool failed, bool unanswered = false);
    void scheduleTimer(double delay);

    std::shared_ptr<AnalyticsPersistency> persistency_;
    AnalyticsNetwork network_;
    Settings settings_;
    std::atomic<bool> busy_{false};
    std::atomic<int> failures_{0};
    std::atomic<bool> awaitingTick_{false};
    std::mutex pendingMutex_;
    std::unique_ptr<EventsBulk> unconfirmed_;  // posted, but its records could not be deleted
    std::shared_ptr<dispatch::Timer> timer_;  // main queue only
};

}  // namespace kartova
