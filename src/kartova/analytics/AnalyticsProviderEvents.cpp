#include "kartova/analytics/AnalyticsProviderEvents.hpp"

#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/analytics/AnalyticsRouting.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/SignalProducer.hpp"
#include "services/AnalyticsProviderClient.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace kartova {

namespace {
bool hasText(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
}
}  // namespace

AnalyticsProviderEvents::AnalyticsProviderEvents(std::shared_ptr<services::AnalyticsProviderClient> client)
    : client_(std::move(client)) {}

std::shared_ptr<AnalyticsProviderEvents> AnalyticsProviderEvents::setManager() {
    auto bridge = std::make_shared<AnalyticsProviderEvents>(services::AnalyticsProviderClient::shared());
    KovaEventManager::current()->setDelegate(bridge);
    // Lives for the process, like the bridge.
    Utilities::deviceId().startWithValues([](const std::string& id) {
        for (const auto& receiver : KovaEventManager::current()->delegates()) receiver->sendUserIDToProvider(id);
    });
    bridge->setUDIDuserProperty();
    return bridge;
}

void AnalyticsProviderEvents::sendEvent(const std::string& name, const Json& params) {
    const auto routing = AnalyticsRouting::analyticsData();
    auto entry = std::find_if(routing->begin(), routing->end(),
                              [&](const AnalyticConfigData& data) { return data.eventName == name; });
    if (entry != routing->end()) {
        if (entry->toProvider) client_->logEvent(name, params);
        return;
    }
    KovaEventManager::setUserProperties();
    client_->logEvent(name, params);
}

void AnalyticsProviderEvents::sendEvent(const AnalyticsEventProtocol& event) {
    sendEvent(event.name(), event.toParameters());
}

void AnalyticsProviderEvents::sendUserIDToProvider(const std::string& value) {
    if (!hasText(value)) return;
    {
        std::lock_guard lock(mutex_);
        if (value == lastIdValue_) return;
        lastIdValue_ = value;
    }
    client_->setUserId(value);
}

void AnalyticsProviderEvents::sendUserProperties(const std::optional<std::string>& value, const std::string& name) {
    client_->setUserProperty(value, name);
}

void AnalyticsProviderEvents::resetAnalyticsData() {
    client_->resetAnalyticsData();
    setUDIDuserProperty();
}

void AnalyticsProviderEvents::setUDIDuserProperty() {
    auto id = Utilities::getDeviceID();
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    std::lock_guard lock(mutex_);
    udid_ = std::move(id);
}

}  // namespace kartova

namespace kartova {

std::string AnalyticsProviderEvents::udidUserProperty() const {
    std::lock_guard lock(mutex_);
    return udid_;
}

}  // namespace kartova
