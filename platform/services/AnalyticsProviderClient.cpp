#include "services/AnalyticsProviderClient.hpp"

#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <map>

namespace kartova::services {

struct AnalyticsProviderClient::State {
    std::vector<Call> calls;
    std::optional<std::string> userId;
    std::map<std::string, std::string> userProperties;
};

AnalyticsProviderClient::AnalyticsProviderClient() : state_(std::make_unique<State>()) {}
AnalyticsProviderClient::~AnalyticsProviderClient() = default;

std::shared_ptr<AnalyticsProviderClient> AnalyticsProviderClient::shared() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<AnalyticsProviderClient> client;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.services.AnalyticsProviderClient", [made] {
            std::lock_guard lock(made->mutex);
            made->client.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->client) holder->client = std::make_shared<AnalyticsProviderClient>();
    return holder->client;
}

void AnalyticsProviderClient::logEvent(std::string name, Json parameters) {
    std::lock_guard lock(mutex_);
    state_->calls.emplace_back(LoggedEvent{std::move(name), std::move(parameters)});
}

void AnalyticsProviderClient::setUserProperty(std::optional<std::string> value, std::string name) {
    std::lock_guard lock(mutex_);
    if (value)
        state_->userProperties[name] = *value;
    else
        state_->userProperties.erase(name);
    state_->calls.emplace_back(UserPropertySet{std::move(value), std::move(name)});
}

void AnalyticsProviderClient::setUserId(std::string id) {
    std::lock_guard lock(mutex_);
    state_->userId = id;
    state_->calls.emplace_back(UserIdSet{std::move(id)});
}

void AnalyticsProviderClient::resetAnalyticsData() {
    std::lock_guard lock(mutex_);
    state_->userId.reset();
    state_->userProperties.clear();
    state_->calls.emplace_back(DataReset{});
}

std::vector<AnalyticsProviderClient::Call> AnalyticsProviderClient::calls() const {
    std::lock_guard lock(mutex_);
    return state_->calls;
}

std::vector<AnalyticsProviderClient::LoggedEvent> AnalyticsProviderClient::loggedEvents() const {
    std::lock_guard lock(mutex_);
    std::vector<LoggedEvent> events;
    for (const auto& call : state_->calls)
        if (const auto* event = std::get_if<LoggedEvent>(&call)) events.push_back(*event);
    return events;
}

std::optional<std::string> AnalyticsProviderClient::userId() const {
    std::lock_guard lock(mutex_);
    return state_->userId;
}

std::optional<std::string> AnalyticsProviderClient::userProperty(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = state_->userProperties.find(name);
    if (found == state_->userProperties.end()) return std::nullopt;
    return found->second;
}

}  // namespace kartova::services
