#include "services/PushMessagingClient.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

namespace kartova::services {

PushMessagingClient::PushMessagingClient() = default;
PushMessagingClient::~PushMessagingClient() = default;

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

void PushMessagingClient::setDeviceToken(std::optional<std::string> token) {
    std::lock_guard lock(mutex_);
    token_ = std::move(token);
}

std::optional<std::string> PushMessagingClient::deviceToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

void PushMessagingClient::subscribe(const std::string& topic, Completion completion) {
    std::optional<std::string> error;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(topic);
        if (failures_ > 0) {
            --failures_;
            error = failureMessage_;
        } else {
            topics_.insert(topic);
        }
    }
    dispatch::DispatchQueue::main().async([completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

void PushMessagingClient::unsubscribe(const std::string& topic, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        topics_.erase(topic);
    }
    dispatch::DispatchQueue::main().async([completion = std::move(completion)] {
        if (completion) completion(std::nullopt);
    });
}

void PushMessagingClient::failNextSubscriptions(int count, std::string message) {
    std::lock_guard lock(mutex_);
    failures_ = count;
    failureMessage_ = std::move(message);
}

std::vector<std::string> PushMessagingClient::subscribeRequests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::set<std::string> PushMessagingClient::subscribedTopics() const {
    std::lock_guard lock(mutex_);
    return topics_;
}

}  // namespace kartova::services
