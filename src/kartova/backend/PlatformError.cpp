#include "kartova/backend/PlatformError.hpp"

#include "foundation/JsonReader.hpp"
#include "net/Response.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

PlatformError PlatformError::fromResponse(const net::Response& response) {
    PlatformError error;
    error.domain = "kartova.net";
    if (response.error) {
        const auto& netError = *response.error;
        error.code = netError.code == net::NetErrorCode::unacceptableStatusCode && netError.statusCode
                         ? *netError.statusCode
                         : netError.numericCode();
        error.localizedDescription = netError.message;
    } else if (response.hasHTTPResponse()) {
        error.code = response.statusCode;
    }
    if (!response.body.empty()) {
        if (auto body = foundation::parseJson(response.body)) error.userInfo["data"] = std::move(*body);
    }
    return error;
}

}  // namespace kartova
