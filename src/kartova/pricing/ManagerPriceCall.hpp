#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"

#include <functional>
#include <optional>

// The backend's basket price call.
namespace kartova::Manager {

/// (success, the reply as JSON, the error). Success without a reply body gives no JSON.
using PriceCallCompletion = std::function<void(bool, std::optional<Json>, std::optional<KovaError>)>;

/// Posts `params` as JSON to "carts/price" below the REST base address with the authenticated
/// headers, through the SDK's session. A status outside 200-299 or a body that is not JSON is
/// an error; a failure of the connection keeps its platform code (-1001 timed out, -1009
/// offline, ...). Calls back on the main queue; a failure is logged as "server CLPE" (without
/// the body or the headers).
void serverCalculatePrice(Json params, PriceCallCompletion completion);

}  // namespace kartova::Manager
