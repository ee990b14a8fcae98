#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <string>

namespace kartova::net {
struct Response;
}

namespace kartova {

/// A failed answer as the error handling sees it: a domain, an integer code and user info.
/// The answer's JSON body, when it had one, sits in `userInfo["data"]`.
struct PlatformError {
    std::string domain;
    std::int64_t code = 0;
    Json userInfo;  // an object, or null when empty
    std::string localizedDescription;
    std::string failureReason;

    /// The failure of a finished task: the HTTP status for a rejected status, else the
    /// transport code (-1009 offline ...). The body goes under "data" when it parses as JSON.
    static PlatformError fromResponse(const net::Response& response);
};

}  // namespace kartova
