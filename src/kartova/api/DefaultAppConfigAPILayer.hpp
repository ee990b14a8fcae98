#pragma once

#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

namespace kartova {

/// The application configuration calls. Both carry their own header fields, built at each
/// conversion: "X-App-Version", "Accept-Language", "Accept" ("application/json", so a non-JSON
/// answer body fails validation) and "User-Agent".
class DefaultAppConfigRequests : public URLRequestParameters {
public:
    enum class Case { loadAllAppConfig, loadAppConfig };

    /// GET "app-config/<appId>" with the query applicationId=<appId>.
    static DefaultAppConfigRequests loadAllAppConfig(std::int64_t appId);
    /// POST "app-config/parts/<appId>" with {"applicationId", "sections"}.
    static DefaultAppConfigRequests loadAppConfig(std::vector<std::string> sections, std::int64_t appId);

    Case requestCase() const { return case_; }
    std::string path() const override;
    net::HttpMethod requestMethod() const override;
    Json parameters() const override;
    std::optional<std::map<std::string, std::string>> headers() const override;

private:
    DefaultAppConfigRequests(Case requestCase, std::int64_t appId) : case_(requestCase), appId_(appId) {}

    Case case_;
    std::int64_t appId_;
    std::vector<std::string> sections_;
};

/// The default application configuration layer; holds no state.
///  - loadAllAppConfig: a failed load posts "VersionServiceCheckVersionChangedNotificationName"
///    and "PlatformConfigUpdated" before the failure is passed on; an empty, non-object or
///    unreadable answer is a failure (code 100500) and the stored configuration stays.
///  - loadAppConfig: a payload that is not an object fails with code 100500.
class DefaultAppConfigAPILayer : public AppConfigAPILayerProtocol {
public:
    rx::SignalProducer<bool, KovaError> loadAllAppConfig(std::int64_t appId) override;
    rx::SignalProducer<Json, KovaError> loadAppConfig(std::vector<std::string> sections, std::int64_t appId) override;

private:
    static rx::SignalProducer<bool, KovaError> save(Json appConfig);
};

}  // namespace kartova
