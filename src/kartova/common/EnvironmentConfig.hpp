#pragma once

#include <map>
#include <optional>
#include <string>

namespace kartova {

/// One backend environment: where the REST interface, the resources and the events service are.
struct EnvironmentConfig {
    /// REST base address; every API path is relative to it.
    std::string url;
    /// Base address of the theme and language files.
    std::string resourcesBaseURL;
    /// Path of the events upload.
    std::string eventsPath;
    /// Base address of the events service.
    std::string eventsBaseURLString;
    /// Extra headers of every events request (they hold the service's access token: never log them).
    std::optional<std::map<std::string, std::string>> eventsHeaders;

    bool operator==(const EnvironmentConfig&) const = default;
};

}  // namespace kartova
