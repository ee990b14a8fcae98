#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kartova::services {

/// Stand-in for the outside push-messaging client. It talks to no push service: it keeps the
/// device token and the subscribed topics, records every subscription request, and answers
/// each one on the main queue, with the error a test scripted or none. Thread-safe.
class PushMessagingClient {
public:
    using Completion = std::function<void(std::optional<std::string> error)>;

    PushMessagingClient();
    ~PushMessagingClient();

    /// The process's client; reset with the shared instances.
    static std::shared_ptr<PushMessagingClient> shared();

    void setDeviceToken(std::optional<std::string> token);
    std::optional<std::string> deviceToken() const;

    /// Subscribes the device to `topic`; `completion` runs later on the main queue.
    void subscribe(const std::string& topic, Completion completion);
    void unsubscribe(const std::string& topic, Completion completion);

    /// The next `count` subscription requests fail with `message` (tests).
    void failNextSubscriptions(int count, std::string message);

    /// Every subscription request, in order (topics as asked).
    std::vector<std::string> subscribeRequests() const;
    std::set<std::string> subscribedTopics() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> token_;
    std::vector<std::string> requests_;
    std::set<std::string> topics_;
    int failures_ = 0;
    std::string failureMessage_;
};

}  // namespace kartova::services
