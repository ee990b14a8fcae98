#include "kartova/analytics/KovaEventManager.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/analytics/AnalyticsHub.hpp"
#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/analytics/BasicEventManager.hpp"
#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/config/PlatformGetters.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kartova {

void AnalyticsEventTimer::startTimer(const OngoingAnalyticsEvent& event) {
    auto now = foundation::Date::now();
    std::lock_guard lock(mutex_);
    startTime_[event.identifier()] = now;
}

std::optional<double> AnalyticsEventTimer::stopTimer(const OngoingAnalyticsEvent& event) {
    std::optional<foundation::Date> start;
    {
        std::lock_guard lock(mutex_);
        auto found = startTime_.find(event.identifier());
        if (found == startTime_.end()) return std::nullopt;
        start = found->second;
        startTime_.erase(found);
    }
    return foundation::Date::now().timeIntervalSince(*start);
}

KovaEventManager::KovaEventManager() : delegates_(std::make_shared<const DelegateList>()) {
    addToCartSubject_.observe([this](const std::optional<CartEvent>& event) {
        if (event) reportEvent(*event);
    });
}
KovaEventManager::~KovaEventManager() = default;

std::shared_ptr<KovaEventManager> KovaEventManager::current() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<KovaEventManager> manager;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.KovaEventManager", [made] {
            std::lock_guard lock(made->mutex);
            made->manager.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->manager) {
        auto slot = ActiveSlots::eventMangerCustomizationLayer();
        holder->manager = slot ? slot->getCustomEventManager() : nullptr;
        if (!holder->manager) holder->manager = std::make_shared<BasicEventManager>();
    }
    return holder->manager;
}

std::shared_ptr<const KovaEventManager::DelegateList> KovaEventManager::snapshot() const {
    std::lock_guard lock(mutex_);
    return delegates_;
}

void KovaEventManager::setDelegate(std::shared_ptr<EventManagerDelegate> delegate) {
    if (!delegate) return;
    std::lock_guard lock(mutex_);
    auto grown = std::make_shared<DelegateList>(*delegates_);
    grown->push_back(std::move(delegate));
    delegates_ = std::move(grown);
}

std::vector<std::shared_ptr<EventManagerDelegate>> KovaEventManager::delegates() const {
    return *snapshot();
}

void KovaEventManager::reportEvent(const AnalyticsEventProtocol& event) {
    const auto receivers = snapshot();
    for (const auto& delegate : *receivers) delegate->sendEvent(event);
}

void KovaEventManager::reportOngoingEventStarted(const OngoingAnalyticsEvent& event) {
    eventTimer_.startTimer(event);
}

void KovaEventManager::reportOngoingEventFinished(OngoingAnalyticsEvent& event) {
    if (auto duration = eventTimer_.stopTimer(event)) event.setDuration(*duration);
    reportEvent(event);
}

void KovaEventManager::sendRawEvent(const std::string& name, const Json& data) {
    const auto receivers = snapshot();
    for (const auto& delegate : *receivers) delegate->sendEvent(name, data);
}

void KovaEventManager::resetAnalyticsData() {
    const auto receivers = snapshot();
    for (const auto& delegate : *receivers) delegate->resetAnalyticsData();
}

void KovaEventManager::sendUserProperties(const std::optional<std::string>& value, const std::string& name) {
    const auto receivers = snapshot();
    for (const auto& delegate : *receivers) delegate->sendUserProperties(value, name);
}

void KovaEventManager::didUpdatePlatformConfig() {
    std::lock_guard registration(hubMutex_);
    if (hubRegistered_ || !PlatformIsAnalyticsHubEnabled()) return;
    if (!analyticsHub_) analyticsHub_ = createAnalyticsHub();
    if (!analyticsHub_) return;
    setDelegate(analyticsHub_);
    hubRegistered_ = true;
}

std::shared_ptr<EventManagerDelegate> KovaEventManager::createAnalyticsHub() {
    return AnalyticsHub::make();
}

std::string userPropertyText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

void KovaEventManager::setUserProperties() {
    current()->deliverUserProperties(UserProperties::current().toParameters());
}

void KovaEventManager::deliverUserProperties(const Json& properties) const {
    const auto receivers = snapshot();
    for (const auto& [key, value] : properties.items()) {
        const auto text = userPropertyText(value);
        for (const auto& delegate : *receivers) {
            if (key == "user_id")
                delegate->sendUserIDToProvider(text);
            else
                delegate->sendUserProperties(text, key);
        }
    }
}

namespace {

using HookCall = void (*)(KovaEventManager&, const Json&);

struct HookEntry {
    std::string_view name;
    HookCall call;
};

#define KARTOVA_HOOK_ENTRY(name) {#name, [](KovaEventManager& m, const Json&) { m.name(); }},
#define KARTOVA_HOOK_ENTRY_WITH_DATA(name) {#name, [](KovaEventManager& m, const Json& data) { m.name(data); }},
constexpr HookEntry kHooks[] = {
    KARTOVA_RAW_EVENT_HOOKS_WITHOUT_DATA(KARTOVA_HOOK_ENTRY) KARTOVA_RAW_EVENT_HOOKS_WITH_DATA(KARTOVA_HOOK_ENTRY_WITH_DATA)};
#undef KARTOVA_HOOK_ENTRY
#undef KARTOVA_HOOK_ENTRY_WITH_DATA

const HookEntry* findHook(std::string_view name) {
    for (const auto& entry : kHooks)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

bool KovaEventManager::performHook(std::string_view name, const Json* data) {
    const auto* entry = findHook(name);
    if (!entry) return false;
    entry->call(*this, data ? *data : Json::object());
    return true;
}

bool KovaEventManager::isHook(std::string_view name) { return findHook(name) != nullptr; }

}  // namespace kartova

