#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "reactive/Disposable.hpp"

#include <memory>
#include <mutex>
#include <string>

namespace kartova {

namespace services {
class AnalyticsProviderClient;
}

/// The event manager's receiver that forwards analytics to the outside analytics provider,
/// filtering named events through the routing list.
class AnalyticsProviderEvents : public EventManagerDelegate {
public:
    explicit AnalyticsProviderEvents(std::shared_ptr<services::AnalyticsProviderClient> client);

    /// Registers a bridge over the shared provider client with the current event manager and
    /// passes the device's vendor identifier to every receiver as the user id, now and on change.
    static std::shared_ptr<AnalyticsProviderEvents> setManager();

    void sendEvent(const std::string& name, const Json& params) override;
    void sendEvent(const AnalyticsEventProtocol& event) override;
    /// Blank ids and a repeat of the last id are ignored.
    void sendUserIDToProvider(const std::string& value) override;
    void sendUserProperties(const std::optional<std::string>& value, const std::string& name) override;
    void resetAnalyticsData() override;

    /// The device identifier without dashes, derived at registration and after every reset.
    std::string udidUserProperty() const;

private:
    void setUDIDuserProperty();

    std::shared_ptr<services::AnalyticsProviderClient> client_;
    mutable std::mutex mutex_;
    std::string lastIdValue_;
    std::string udid_;
};

}  // namespace kartova
