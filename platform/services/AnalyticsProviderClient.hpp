#pragma once

#include "foundation/Json.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kartova::services {

/// Stand-in for the outside analytics provider's client. It talks to no third party: it keeps
/// what a real client keeps (user id, user properties) and records every call so tests can read
/// them. Every operation may be called from any thread.
class AnalyticsProviderClient {
public:
    struct LoggedEvent {
        std::string name;
        Json parameters;
    };
    struct UserPropertySet {
        std::optional<std::string> value;
        std::string name;
    };
    struct UserIdSet {
        std::string id;
    };
    struct DataReset {};
    using Call = std::variant<LoggedEvent, UserPropertySet, UserIdSet, DataReset>;

    AnalyticsProviderClient();
    ~AnalyticsProviderClient();

    /// The process's client; reset with the shared instances.
    static std::shared_ptr<AnalyticsProviderClient> shared();

    void logEvent(std::string name, Json parameters);
    /// An absent value removes the property.
    void setUserProperty(std::optional<std::string> value, std::string name);
    void setUserId(std::string id);
    /// Forgets the user id and the user properties.
    void resetAnalyticsData();

    std::vector<Call> calls() const;
    std::vector<LoggedEvent> loggedEvents() const;
    std::optional<std::string> userId() const;
    std::optional<std::string> userProperty(const std::string& name) const;

private:
    struct State;
    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
};

}  // namespace kartova::services
