#pragma once

#include "foundation/Json.hpp"

#include <functional>
#include <optional>

namespace kartova {
struct PlatformError;
}

// Turning failed backend answers into system-wide state: the offline banner, the maintenance
// and overload modes (with their probing) and the relogin. Main thread only.
namespace kartova::Manager {

/// How long the offline banner shows, in seconds.
inline constexpr double kOfflineBannerDuration = 2;
/// How long the envelope check waits for the additional token's refresh before it reports
/// the call failed.
inline constexpr double kTokenRefreshTimeout = 30;

/// The reaction to a failed answer of the HTTP layers: -1009 shows the offline banner; 503 and
/// 531 store the mode with the body's message (and for 531 its top-level "retry_after",
/// 60 when absent), post "MaintenanceModeChainged" and start the probing; any other code
/// writes "Failure with code: <code>". Never fails.
void handle(const PlatformError& error);

/// Told by the envelope check what became of a call: (true, none) to send the same call once
/// more, (false, error) when it failed.
using RefreshSuccessHandler = std::function<void(bool success, std::optional<PlatformError> error)>;

/// Checks the envelope of a direct server call. False when "responseType" is "success" (the
/// handler is not called; the caller goes on with its success path). Otherwise true after the
/// reaction to the envelope's "code" (else "status"), and `handler` is called exactly once:
/// with (false, error) — the error's domain is the text of "data", its code the envelope's,
/// its user info {"data": envelope} — or with (true, none) when the additional token was
/// refreshed and the call may be sent again. A call sent again passes `isRepeat` true and is
/// never asked to repeat once more.
bool handleErrors(const Json& envelope, RefreshSuccessHandler handler, bool isRepeat = false);

/// Shows the offline banner over the top-most screen when that is one of the SDK's screens.
void showOfflineBanner();

}  // namespace kartova::Manager
