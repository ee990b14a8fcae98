#include "services/PushMessagingClient.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova::services {

std::shared_ptr<PushMessagingClient> PushMessagingClient::shared() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<PushMessagingClient> client;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.services.PushMessagingClient", [made] {
            std::lock_guard lock(made->mutex);
            made->client.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->client) holder->client = std::make_shared<PushMessagingClient>();
    return holder->client;
}

void PushMessagingClient::subscribe(const std::string& topic, const Completion& completion) {
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({Call::Kind::subscribe, topic});
        failure = failure_;
        if (!failure) topics_.insert(topic);
    }
    if (completion) completion(failure);
}

void PushMessagingClient::unsubscribe(const std::string& topic, const Completion& completion) {
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({Call::Kind::unsubscribe, topic});
        failure = failure_;
        if (!failure) topics_.erase(topic);
    }
    if (completion) completion(failure);
}

std::optional<std::string> PushMessagingClient::deviceToken() const {
    std::lock_guard lock(mutex_);
    return deviceToken_;
}

void PushMessagingClient::setDeviceToken(std::optional<std::string> token) {
    std::lock_guard lock(mutex_);
    deviceToken_ = std::move(token);
}

std::set<std::string> PushMessagingClient::topics() const {
    std::lock_guard lock(mutex_);
    return topics_;
}

std::vector<PushMessagingClient::Call> PushMessagingClient::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void PushMessagingClient::failCalls(std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(error);
}

}  // namespace kartova::services
