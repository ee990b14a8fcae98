#include "kartova/user/FavoriteStore.hpp"

#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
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

}  // namespace kartova
