#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kartova::services {

/// Stand-in for the push-messaging client: keeps the device token and the subscribed topics,
/// talks to no third party and records every call. A test can make the next calls fail.
/// Completions run on the calling thread before the call returns. Thread-safe.
class PushMessagingClient {
public:
    struct Call {
        enum class Kind { subscribe, unsubscribe } kind;
        std::string topic;
    };
    /// The client's error text, or none on success.
    using Completion = std::function<void(std::optional<std::string> error)>;

    static std::shared_ptr<PushMessagingClient> shared();

    void subscribe(const std::string& topic, const Completion& completion);
    void unsubscribe(const std::string& topic, const Completion& completion);

    std::optional<std::string> deviceToken() const;
    void setDeviceToken(std::optional<std::string> token);

    std::set<std::string> topics() const;
    std::vector<Call> calls() const;
    /// Every later call fails with `error` until set back to none.
    void failCalls(std::optional<std::string> error);

private:
    mutable std::mutex mutex_;
    std::optional<std::string> deviceToken_;
    std::set<std::string> topics_;
    std::vector<Call> calls_;
    std::optional<std::string> failure_;
};

}  // namespace kartova::services
