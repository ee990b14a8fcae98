#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "net/Request.hpp"

#include <functional>
#include <optional>
#include <string>

namespace kartova {

/// What a direct user-data call ends with: the answer's JSON (its envelope said "success") or
/// the failure. Called exactly once, on the main queue.
using UserDataCompletion = std::function<void(std::optional<Json> answer, std::optional<PlatformError> error)>;

/// Sends one of the older user-data calls through the SDK's session: the request headers, a
/// JSON body when `body` is not null, statuses 200-299 only, the answer read as JSON (a bare
/// value allowed) and checked by the central envelope check. When that check renewed the
/// session the call is sent once more, never a second time.
void sendUserDataRequest(net::HttpMethod method, std::string url, Json body, UserDataCompletion completion);

}  // namespace kartova
