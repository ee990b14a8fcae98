#include "kartova/common/Environments.hpp"

#include "kartova/common/BuildSettings.hpp"
#include "kartova/common/EventsAccessToken.hpp"

#include <cstdlib>
#include <string>

namespace kartova {

Environments environmentFromValue(int value) {
    if (value < 0 || value > static_cast<int>(Environments::localNetwork)) return Environments::development;
    return static_cast<Environments>(value);
}

EnvironmentConfig asEnvironmentConfig(Environments environment, Environments current) {
    std::string url;
    switch (environment) {
        case Environments::development: url = std::string(KARTOVA_HOST_DEVELOPMENT) + "/backend/"; break;
        case Environments::alternate: url = std::string(KARTOVA_HOST_ALTERNATE) + "/api/"; break;
        case Environments::test: url = std::string(KARTOVA_HOST_TEST) + "/backend/"; break;
        case Environments::acceptance: url = std::string(KARTOVA_HOST_ACCEPTANCE) + "/backend/"; break;
        case Environments::production: url = std::string(KARTOVA_HOST_PRODUCTION) + "/backend/"; break;
        case Environments::developerMachine: url = std::string(KARTOVA_HOST_DEVELOPER_MACHINE) + "/api/bm/"; break;
        case Environments::localNetwork: url = std::string(KARTOVA_HOST_LOCAL_NETWORK) + "/api/"; break;
    }
    EnvironmentConfig config;
    config.url = std::move(url);
    switch (current) {
        case Environments::acceptance:
            config.resourcesBaseURL = std::string(KARTOVA_HOST_FILES_ACCEPTANCE) + "/ios-remote-resources";
            config.eventsPath = "bm_get_events_tst";
            break;
        case Environments::production:
            config.resourcesBaseURL = std::string(KARTOVA_HOST_CONTENT_PRODUCTION) + "/ios-remote-resources";
            config.eventsPath = "bm_get_events_prod";
            break;
        default:
            config.resourcesBaseURL = std::string(KARTOVA_HOST_FILES_TEST) + "/ios-remote-resources";
            config.eventsPath = "bm_get_events_tst";
            break;
    }
    config.eventsBaseURLString = KARTOVA_HOST_EVENTS_SERVICE;
    config.eventsHeaders = std::map<std::string, std::string>{{"sec_token", KARTOVA_EVENTS_TOKEN}};
    return config;
}

EnvironmentConfig preProductionEnvironment() {
    const char* override = std::getenv("KARTOVA_BACKEND_HOST");
    const bool overridden = override != nullptr && *override != '\0';
    const std::string host = overridden ? override : KARTOVA_HOST_PREPRODUCTION;
    const std::string content = overridden ? override : KARTOVA_HOST_PREPRODUCTION_CONTENT;
    EnvironmentConfig config;
    config.url = host + "/backend/";
    config.resourcesBaseURL = content + "/ios-resources";
    return config;
}

}  // namespace kartova
