#pragma once

#include "kartova/backend/PlatformError.hpp"

#include <functional>
#include <optional>

// Loading everything that belongs to the signed-in user after a profile request.
namespace kartova::Manager {

using UserDataHandler = std::function<void(bool success, std::optional<PlatformError> error)>;

/// Fetches and stores the full profile; on success starts the other fetches (the handler is
/// then not called); on failure the handler gets false and the error, and nothing else runs.
void loadUserData(UserDataHandler successHandler);

/// Starts, without waiting, the fetches of the user's baskets, addresses, member cards and ratings
/// (each storing its own results), and sends the favourite-store removals still pending. The
/// handler is never called.
void loadOtherUserData(UserDataHandler successHandler);

}  // namespace kartova::Manager
