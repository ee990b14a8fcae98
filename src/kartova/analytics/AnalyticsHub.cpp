#include "kartova/analytics/AnalyticsHub.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "foundation/Date.hpp"
#include "foundation/Device.hpp"
#include "kartova/analytics/AnalyticsPersistency.hpp"
#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/analytics/EventsBulk.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {

namespace {
constexpr int kMaxBackOffFactor = 16;
}

AnalyticsHub::AnalyticsHub(std::shared_ptr<AnalyticsPersistency> persistency,
                           std::shared_ptr<EventsAPILayerProtocol> apiLayer, Settings settings)
    : persistency_(std::move(persistency)), network_(std::move(apiLayer)), settings_(settings) {}

AnalyticsHub::~AnalyticsHub() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<AnalyticsHub> AnalyticsHub::make() {
    Settings settings{PlatformAnalyticsThreshold(), static_cast<double>(PlatformAnalyticsTimeout())};
    return make(std::make_shared<AnalyticsPersistency>(), std::make_shared<EventsAPILayer>(), settings);
}

std::shared_ptr<AnalyticsHub> AnalyticsHub::make(std::shared_ptr<AnalyticsPersistency> persistency,
                                                 std::shared_ptr<EventsAPILayerProtocol> apiLayer,
                                                 Settings settings) {
    std::shared_ptr<AnalyticsHub> hub(new AnalyticsHub(std::move(persistency), std::move(apiLayer), settings));
    hub->startObserving();
    return hub;
}

void AnalyticsHub::sendEvent(const std::string& name, const Json& params) {
    persistency_->saveEvent(AnalyticsEventWrapper(name, std::make_shared<KovaEventParams>(params),
                                                  KovaEventInfo::make(), AnalyticsProperties::current()));
}

void AnalyticsHub::sendEvent(const AnalyticsEventProtocol& event) {
    persistency_->saveEvent(AnalyticsEventWrapper(event, AnalyticsProperties::current()));
}

void AnalyticsHub::startObserving() {
    std::weak_ptr<AnalyticsHub> weak = weak_from_this();
    persistency_->observeEventCount([weak](std::size_t count) {
        auto hub = weak.lock();
        if (hub && static_cast<std::int64_t>(count) >= hub->settings_.threshold) hub->trigger(true);
    });
    scheduleTimer(settings_.timeout);
}

void AnalyticsHub::trigger(bool fromCount) {
    // While failures back off, or after a cycle the service left unanswered, only the timer
    // retries: a count would start a cycle (reading every stored event) for each new event.
    if (fromCount && (failures_ > 0 || awaitingTick_)) return;
    if (!fromCount) awaitingTick_ = false;
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true)) return;
    // Never read the database on the thread of the trigger (the timer's is the main thread).
    dispatch::DispatchQueue::global(dispatch::QoS::utility).async([self = shared_from_this()] { self->runCycle(); });
}

void AnalyticsHub::runCycle() {
    std::unique_ptr<EventsBulk> unconfirmed;
    {
        std::lock_guard lock(pendingMutex_);
        unconfirmed = std::move(unconfirmed_);
    }
    if (unconfirmed) {
        // The service already has it: only the delete is owed.
        if (auto error = persistency_->deleteEventsBulk(*unconfirmed)) {
            Utilities::print("Analytics bulk still not deleted: " + error->message);
            {
                std::lock_guard lock(pendingMutex_);
                unconfirmed_ = std::move(unconfirmed);
            }
            endCycle(true);
            return;
        }
    }
    auto events = std::make_shared<std::vector<AnalyticsEventWrapper>>(persistency_->getStoredEvents());
    withBulkProperties([self = shared_from_this(), events](std::optional<BulkProperties> properties) {
        if (!properties) {
            self->endCycle(false, true);
            return;
        }
        auto bulks = std::make_shared<std::vector<EventsBulk>>(BulkFactory::createBulk(*events, *properties));
        self->sendBulks(std::move(bulks), 0);
    });
}

void AnalyticsHub::withBulkProperties(std::function<void(std::optional<BulkProperties>)> next) {
    if (auto cached = BulkFactory::bulkProperties()) {
        next(cached);
        return;
    }
    network_.apiLayer().getServerTime([next = std::move(next)](EventsOutcome<double> outcome) {
        if (outcome.succeeded()) {
            const double serverTime = std::get<double>(outcome.result);
            BulkFactory::setBulkProperties(
                BulkProperties(foundation::Date::now().secondsSince1970 + serverTime / -1000.0));
        } else if (outcome.error()) {
            BulkFactory::setBulkProperties(BulkProperties(0));
        } else {
            next(std::nullopt);  // unanswered: try again next cycle
            return;
        }
        next(BulkFactory::bulkProperties());
    });
}

void AnalyticsHub::sendBulks(std::shared_ptr<std::vector<EventsBulk>> bulks, std::size_t index) {
    if (index >= bulks->size()) {
        endCycle(false);
        return;
    }
    network_.sendEvent((*bulks)[index], [self = shared_from_this(), bulks, index](EventsOutcome<Accepted> outcome) {
        if (const auto* error = outcome.error()) {
            Utilities::print("Analytics bulk upload failed: " + error->message);
            self->endCycle(true);
            return;
        }
        if (!outcome.succeeded()) {
            self->endCycle(false, true);  // no answer: the bulk stays stored for a later cycle
            return;
        }
        auto& bulk = (*bulks)[index];
        if (auto error = self->persistency_->deleteEventsBulk(bulk)) {
            Utilities::print("Analytics bulk not deleted: " + error->message);
            std::lock_guard lock(self->pendingMutex_);
            self->unconfirmed_ = std::make_unique<EventsBulk>(std::move(bulk));
            self->endCycle(true);
            return;
        }
        self->sendBulks(bulks, index + 1);
    });
}

void AnalyticsHub::endCycle(bool failed, bool unanswered) {
    if (unanswered) awaitingTick_ = true;
    int factor = 1;
    if (failed) {
        const int failures = ++failures_;
        factor = 1 << std::min(failures, 4);
        factor = std::min(factor, kMaxBackOffFactor);
    } else {
        failures_ = 0;
    }
    scheduleTimer(settings_.timeout * factor);
    busy_ = false;
}

void AnalyticsHub::scheduleTimer(double delay) {
    std::weak_ptr<AnalyticsHub> weak = weak_from_this();
    dispatch::DispatchQueue::main().async([weak, delay] {
        auto hub = weak.lock();
        if (!hub) return;
        if (hub->timer_) hub->timer_->invalidate();
        hub->timer_ = dispatch::Timer::scheduled(delay, false, [weak](dispatch::Timer&) {
            if (auto hub = weak.lock()) hub->trigger(false);
        });
    });
}

}  // namespace kartova
