#pragma once

#include <cstdint>
#include <optional>

namespace kartova::Manager {

/// Whether the current user (DBGetCurrentUser(false)) may not buy a product of `productAge`
/// (KartovaUser::ageLimitations); none without a current user. On the main thread each verdict
/// is kept with the user found for the turn: a shelf's tiles ask it for every product they bind.
std::optional<bool> currentUserAgeLimited(std::int64_t productAge);

}  // namespace kartova::Manager
