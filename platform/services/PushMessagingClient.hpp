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
/// device token and the subscribed topics, records every request, and answers each one later
/// on the main queue, with the error a test scripted or none. Thread-safe.
class PushMessagingClient {
public:
    struct Call {
        enum class Kind { subscribe, unsubscribe } kind;
        std::string topic;
    };
    /// The client's error text, or none on success.
    using Completion = std::function<void(std::optional<std::string> error)>;

    PushMessagingClient();
    ~PushMessagingClient();

    /// The process's client; reset with the shared instances.
    static std::shared_ptr<PushMessagingClient> shared();

    /// A new registration token is handed to the registration handler (the messaging delegate).
    void setDeviceToken(std::optional<std::string> token);
    std::optional<std::string> deviceToken() const;
    using RegistrationHandler = std::function<void(const std::string& token)>;
    void setRegistrationHandler(RegistrationHandler handler);
    /// The client was configured with its default configuration at launch.
    void configure();
    bool isConfigured() const;

    /// `completion` runs on a later main-queue turn, never inside the call.
    void subscribe(const std::string& topic, Completion completion);
    void unsubscribe(const std::string& topic, Completion completion);

    /// The next `count` requests (either kind) fail with `message`.
    void failNextSubscriptions(int count, std::string message);
    /// Every later request fails with `error` until set back to none.
    void failCalls(std::optional<std::string> error);

    /// Every request, in order.
    std::vector<Call> calls() const;
    /// The topics of the subscribe requests, in order.
    std::vector<std::string> subscribeRequests() const;
    std::set<std::string> subscribedTopics() const;

private:
    std::optional<std::string> nextFailure();  // mutex_ held

    mutable std::mutex mutex_;
    std::optional<std::string> token_;
    RegistrationHandler registrationHandler_;
    bool configured_ = false;
    std::vector<Call> calls_;
    std::set<std::string> topics_;
    int failures_ = 0;
    std::string failureMessage_;
    std::optional<std::string> failAll_;
};

}  // namespace kartova::services
