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
    RegistrationHandler handler;
    {
        std::lock_guard lock(mutex_);
        token_ = token;
        handler = registrationHandler_;
    }
    if (handler && token) handler(*token);
}

void PushMessagingClient::setRegistrationHandler(RegistrationHandler handler) {
    std::lock_guard lock(mutex_);
    registrationHandler_ = std::move(handler);
}

void PushMessagingClient::configure() {
    std::lock_guard lock(mutex_);
    configured_ = true;
}

bool PushMessagingClient::isConfigured() const {
    std::lock_guard lock(mutex_);
    return configured_;
}

std::optional<std::string> PushMessagingClient::deviceToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

std::optional<std::string> PushMessagingClient::nextFailure() {
    if (failAll_) return failAll_;
    if (failures_ > 0) {
        --failures_;
        return failureMessage_;
    }
    return std::nullopt;
}

void PushMessagingClient::subscribe(const std::string& topic, Completion completion) {
    std::optional<std::string> error;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({Call::Kind::subscribe, topic});
        error = nextFailure();
        if (!error) topics_.insert(topic);
    }
    dispatch::DispatchQueue::main().async([completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

void PushMessagingClient::unsubscribe(const std::string& topic, Completion completion) {
    std::optional<std::string> error;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({Call::Kind::unsubscribe, topic});
        error = nextFailure();
        if (!error) topics_.erase(topic);
    }
    dispatch::DispatchQueue::main().async([completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

void PushMessagingClient::failNextSubscriptions(int count, std::string message) {
    std::lock_guard lock(mutex_);
    failures_ = count;
    failureMessage_ = std::move(message);
}

void PushMessagingClient::failCalls(std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    failAll_ = std::move(error);
}

std::vector<PushMessagingClient::Call> PushMessagingClient::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> PushMessagingClient::subscribeRequests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> topics;
    for (const auto& call : calls_)
        if (call.kind == Call::Kind::subscribe) topics.push_back(call.topic);
    return topics;
}

std::set<std::string> PushMessagingClient::subscribedTopics() const {
    std::lock_guard lock(mutex_);
    return topics_;
}

}  // namespace kartova::services
