#include "kartova/user/FavoriteStore.hpp"

#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/api/UserDataRequests.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

const db::ObjectSchema& FavoriteStore::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("FavoriteStore")
                                          .string("favoriteStoreID").primaryKey().defaultValue(emptyStringID)
                                          .boolean("deleted")
                                          .boolean("isUpdated")
                                          .boolean("needUpdate")
                                          .optionalString("updatedAt")
                                          .build();
    return s;
}

std::optional<FavoriteStore> FavoriteStore::createFavorite(const Store& store) {
    const auto database = Manager::getLocalDB(false);
    if (!database) return std::nullopt;
    const auto storeId = store.storeId();
    if (auto stored = database->object<FavoriteStore>(db::Value(storeId))) return stored;
    FavoriteStore favorite;
    favorite.set("favoriteStoreID", storeId);
    return favorite;
}

Json FavoriteStore::storeIdToDictionary(const std::string& storeId) { return Json{{"store_id", storeId}}; }

std::string favoriteStoreChangesKey(std::string_view storeId) { return "FavoriteStore-" + std::string(storeId); }

namespace Manager {

std::string URL_TO_USER_FAVORITE_STORES() {
    // Read on each call: the API address may change (a test's own server), never a stale one.
    return Constants::URL_API() + "profile/" + "store";
}

void serverAddUserFavoriteStore(const std::string& storeId, FavoriteStoreCompletion completion) {
    const auto body = FavoriteStore::storeIdToDictionary(storeId);
    Utilities::print(body);
    sendUserDataRequest(net::HttpMethod::post, URL_TO_USER_FAVORITE_STORES(), body,
                        [completion](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (answer) {
                                if (completion) completion(true, std::nullopt);
                                return;
                            }
                            if (completion) completion(false, error);
                            if (error) {
                                Utilities::printError(error->localizedDescription, error->userInfo, "Create favorite store");
                            }
                        });
}

void serverRemoveFavoriteStoreBy(const std::string& storeId, FavoriteStoreCompletion completion) {
    sendUserDataRequest(net::HttpMethod::del, URL_TO_USER_FAVORITE_STORES() + "/" + pathSegment(storeId), nullptr,
                        [completion](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (answer) {
                                if (completion) completion(true, std::nullopt);
                                return;
                            }
                            if (error) {
                                Utilities::printError(error->localizedDescription, error->userInfo,
                                                      "serverRemoveFavoriteStoreBy");
                            }
                            if (completion) completion(false, error);
                        });
}

void serverMakeActiveStore(const std::string& storeId, FavoriteStoreCompletion completion) {
    sendUserDataRequest(net::HttpMethod::put, Constants::URL_API() + "profile/appdata", FavoriteStore::storeIdToDictionary(storeId),
                        [completion](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (answer) {
                                if (completion) completion(true, std::nullopt);
                                return;
                            }
                            if (error) {
                                Utilities::printError(error->localizedDescription, error->userInfo, "Make favorite store");
                            }
                            if (completion) completion(false, error);
                        });
}

void retryPendingFavoriteStoreRemovals() {
    const auto user = DBGetCurrentUser(false);
    if (!user) return;
    std::vector<FavoriteStore> pending;
    for (const auto& store : user->getFavoriteStores()) {
        if (store.deleted()) pending.push_back(store);
    }
    for (const auto& store : pending) user->removeFavoriteStore(store);
}

}  // namespace Manager
}  // namespace kartova
