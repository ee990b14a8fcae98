#include "kartova/user/FavoriteStore.hpp"

#include "kartova/api/UserDataRequests.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

// The favourite-store calls that user/FavoriteStore.hpp declares: they go through the envelope
// check, which stands above the user records.
namespace kartova {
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
