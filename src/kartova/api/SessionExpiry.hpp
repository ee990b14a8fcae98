#pragma once

#include "reactive/Disposable.hpp"

#include <functional>

namespace kartova {

/// Whose session ended: the SDK's own, or the one of an outside identity.
enum class SessionType { kartovaSession, externalSession };

/// What the API layer does when the server or a push message ends the shopper's session. The
/// screens that answer belong to the active customization layer, which defines these.
namespace SessionExpiry {

/// Signs the shopper out through the active layer's profile slot, when it has one. Main thread.
void logout();
/// Shows the active layer's session-expired screen, when it has login views. Main thread.
void showSessionsExpiredView(SessionType type);
/// Runs `handler` on each token-logout message of the active layer's push slot; without a push
/// slot the observation is an inert disposable.
rx::DisposablePtr observeTokenLogout(std::function<void()> handler);

}  // namespace SessionExpiry
}  // namespace kartova
