#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "objectdb/Database.hpp"

#include <functional>

#include <optional>
#include <string>

namespace kartova {

class Store;

/// One of the user's favourite stores, keyed by the catalogue store's id.
class FavoriteStore : public db::Record<FavoriteStore> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "favoriteStoreID"; }

    std::string favoriteStoreID() const { return get<std::string>("favoriteStoreID"); }
    bool deleted() const { return get<bool>("deleted"); }
    bool isUpdated() const { return get<bool>("isUpdated"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }

    /// The stored favourite of the catalogue store, else a new unsaved one with its id; none
    /// when the user database cannot be opened.
    static std::optional<FavoriteStore> createFavorite(const Store& store);
    /// The body {"store_id": id}.
    static Json storeIdToDictionary(const std::string& storeId);
};

/// The key under which local changes of a favourite store are counted.
std::string favoriteStoreChangesKey(std::string_view storeId);

// The favourite-store calls ("profile/store"); completions run once, on the main queue. The API
// layer defines them (api/FavoriteStore+Calls.cpp): they pass the envelope check above us.
namespace Manager {

using FavoriteStoreCompletion = std::function<void(bool success, std::optional<PlatformError> error)>;

/// The REST base address followed by "profile/store", formed once.
std::string URL_TO_USER_FAVORITE_STORES();
void serverAddUserFavoriteStore(const std::string& storeId, FavoriteStoreCompletion completion);
/// DELETE with the id percent-encoded as one path segment.
void serverRemoveFavoriteStoreBy(const std::string& storeId, FavoriteStoreCompletion completion);
/// PUT "profile/appdata" {"store_id": id}: tells the server which favourite is the active store.
void serverMakeActiveStore(const std::string& storeId, FavoriteStoreCompletion completion);
/// Sends the removal of every favourite of the current user still flagged removed.
void retryPendingFavoriteStoreRemovals();

}  // namespace Manager

}  // namespace kartova
