#pragma once

#include "kartova/backend/PlatformError.hpp"
#include "kartova/user/KartovaUser.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kartova::db {
class Database;
}

// The one way to the current user, and the few operations kept beside it.
namespace kartova::Manager {

/// The first stored record of the active variant's user type, on `database` (else this
/// thread's user-database connection). Without one, the anonymous user when `createIfNeeded`,
/// else none. None whenever the user database cannot be opened.
std::optional<KartovaUser> DBGetCurrentUser(bool createIfNeeded, db::Database* database = nullptr);

/// The stored anonymous user, else a new one (id 1, `anonymous` as the data layer says) stored
/// with full update and returned even when the store failed. None without a user database.
std::optional<KartovaUser> anonymousUser();

/// Writes the server's average rating and count into the catalogue product (nothing for an
/// unknown product or a catalogue that cannot be written).
void updateAverageRatingData(std::string_view productId, double averageRating, std::int64_t ratingCounter);

/// The price of `count` units of a product with its catalogue promotions (0 for an unknown
/// product or one without a price).
double getProductPriceIncludePromotions(std::string_view productId, std::int64_t count,
                                        db::Database* catalog = nullptr);

/// Uploads the user through the profile API layer; `handler` gets the outcome (the error only
/// on failure), on the main queue.
using UserUploadHandler = std::function<void(bool success, std::optional<PlatformError> error)>;
void serverUpdateUser(std::optional<KartovaUser> user, UserUploadHandler handler);

/// Counts a local change of the user's uploaded fields; an upload built before it does not
/// clear `isUpdated`. Variants that set `isUpdated` themselves call it too.
void noteUserChanged();
/// The local changes of the user counted so far.
std::uint64_t userChangeCount();

}  // namespace kartova::Manager
