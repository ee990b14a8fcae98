#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/KartovaUserRules.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include <memory>

namespace kartova {

std::optional<FavoriteStore> KartovaUser::getActiveFavoriteStore() const {
    return KartovaUserRules::current()->getActiveFavoriteStore(*this);
}

std::optional<FavoriteStore> KartovaUser::getFavoriteStore(std::string_view storeId) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        Utilities::print("Current user = nil");
        return std::nullopt;
    }
    for (const auto& store : user->getFavoriteStores()) {
        if (store.favoriteStoreID() == storeId) return store;
    }
    return std::nullopt;
}

void KartovaUser::setActive(const FavoriteStore& store) const { KartovaUserRules::current()->setActive(*this, store); }

void KartovaUser::removeFavoriteStore(const FavoriteStore& deleteStore) const {
    std::optional<FavoriteStore> found;
    for (const auto& store : getFavoriteStores()) {
        if (store.favoriteStoreID() == deleteStore.favoriteStoreID()) {
            found = store;
            break;
        }
    }
    if (!found) return;
    const auto favorite = *found;
    localRealmWriter([&] {
        auto record = favorite;
        record.set("deleted", true);
        record.set("isUpdated", true);
    });
    const auto key = favoriteStoreChangesKey(favorite.favoriteStoreID());
    const auto changesAtRemove = LocalChanges::note(key);
    Manager::serverRemoveFavoriteStoreBy(favorite.favoriteStoreID(), [favorite, key, changesAtRemove](bool success,
                                                                                                      std::optional<PlatformError>) {
        if (!success) return;  // stays flagged; the next user-data load sends it again
        // Made active again meanwhile: the newer choice wins over the removal.
        if (LocalChanges::count(key) != changesAtRemove || favorite.isInvalidated()) return;
        const auto database = Manager::getLocalDB(false);
        if (!database) return;
        localRealmWriterWithRealm([&](db::Database& connection) { connection.remove(favorite); });
    });
}

bool KartovaUser::isFavorite(std::int64_t contentId) { return getFavoriteContent(contentId).has_value(); }

std::optional<std::int64_t> KartovaUser::getFavoriteContent(std::int64_t contentId) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        Utilities::print("Current user = nil");
        return std::nullopt;
    }
    for (const auto id : user->kartovaUserFavoriteContent()) {
        if (id == contentId) return id;
    }
    return std::nullopt;
}

void KartovaUser::addContentFavorite(std::int64_t contentId) const {
    localRealmWriter([&] { kartovaUserFavoriteContent().append(contentId); });
}

void KartovaUser::removeContentFavorite(std::int64_t contentId) const {
    localRealmWriter([&] {
        const auto list = kartovaUserFavoriteContent();
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (list[i] == contentId) {
                list.remove(i);
                return;
            }
        }
    });
}

}  // namespace kartova
