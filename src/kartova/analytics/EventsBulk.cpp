#include "kartova/analytics/EventsBulk.hpp"

#include "foundation/Device.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/config/PlatformGetters.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

Json BulkProperties::toParameters() const {
    return Json{{"time_offset_seconds", timeOffset}};
}

EventsBulk::EventsBulk(BulkProperties bulkProperties, std::int64_t maxBulkSize)
    : id_(foundation::Device::makeUUID()), bulkProperties_(bulkProperties), maxBulkSize_(maxBulkSize) {}

bool EventsBulk::addEvent(const AnalyticsEventWrapper& event) {
    if (!hasPlace()) return false;
    events_.push_back(event);
    if (!analyticsProperties_) analyticsProperties_ = event.properties();
    return true;
}

bool EventsBulk::canInclude(const AnalyticsEventWrapper& event) const {
    if (!analyticsProperties_) return true;
    const auto& theirs = event.properties();
    return theirs.appInfo() == analyticsProperties_->appInfo() && theirs.device() == analyticsProperties_->device() &&
           theirs.user() == analyticsProperties_->user();
}

Json EventsBulk::toServerParameters() const {
    if (!analyticsProperties_) return Json::object();
    Json events = Json::array();
    for (const auto& event : events_) events.push_back(event.toServerEventsDict());
    return Json{{"id", id_},
                {"user_properties", analyticsProperties_->user()},
                {"device", analyticsProperties_->device()},
                {"application", analyticsProperties_->appInfo()},
                {"events", std::move(events)},
                {"time_offset_seconds", bulkProperties_.timeOffset}};
}

namespace {

struct FactoryState {
    std::mutex mutex;
    std::optional<BulkProperties> bulkProperties;
    std::optional<std::int64_t> maxBulkSize;
};

FactoryState& factoryState() {
    static FactoryState* state = [] {
        auto* made = new FactoryState;
        foundation::registerSharedInstanceReset("kartova.BulkFactory", [made] {
            std::lock_guard lock(made->mutex);
            made->bulkProperties.reset();
            made->maxBulkSize.reset();
        });
        return made;
    }();
    return *state;
}

}  // namespace

std::int64_t BulkFactory::maxBulkSize() {
    auto& state = factoryState();
    std::lock_guard lock(state.mutex);
    if (!state.maxBulkSize) {
        const auto configured = PlatformAnalyticsBulkSize();
        state.maxBulkSize = configured < 1 ? kDefaultMaxBulkSize : configured;
    }
    return *state.maxBulkSize;
}

std::vector<EventsBulk> BulkFactory::createBulk(const std::vector<AnalyticsEventWrapper>& events,
                                                const BulkProperties& properties) {
    return createBulk(events, properties, maxBulkSize());
}

std::vector<EventsBulk> BulkFactory::createBulk(const std::vector<AnalyticsEventWrapper>& events,
                                                const BulkProperties& properties, std::int64_t maxBulkSize) {
    if (maxBulkSize < 1) maxBulkSize = kDefaultMaxBulkSize;
    std::vector<EventsBulk> bulks;
    for (const auto& event : events) {
        if (bulks.empty() || !bulks.back().hasPlace() || !bulks.back().canInclude(event))
            bulks.emplace_back(properties, maxBulkSize);
        bulks.back().addEvent(event);
    }
    return bulks;
}

std::optional<BulkProperties> BulkFactory::bulkProperties() {
    auto& state = factoryState();
    std::lock_guard lock(state.mutex);
    return state.bulkProperties;
}

void BulkFactory::setBulkProperties(BulkProperties properties) {
    auto& state = factoryState();
    std::lock_guard lock(state.mutex);
    state.bulkProperties = properties;
}

}  // namespace kartova
