// The favourite stores live twice: on the server (the user JSON's "favoriteStores" and "storeId")
// and in the user's list, where `deleted` and `isUpdated` mark local changes the server has not
// confirmed yet. The synchronisation adopts new server stores, sends the local changes and
// settles the active store.
#include "retailers/brenmoor/user/BrenmoorUser.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace kartova {
namespace {

bool brenmoorUserContains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// Clears a favourite's pending mark once the server confirmed it, unless the favourite changed
/// locally after the request left (a newer change is not on the server yet) or is gone.
void brenmoorUserConfirmFavorite(const FavoriteStore& store, std::uint64_t changesAtRequest) {
    if (store.isInvalidated()) return;
    if (LocalChanges::count(favoriteStoreChangesKey(store.favoriteStoreID())) != changesAtRequest) return;
    localRealmWriter([&] {
        auto record = store;
        record.set("isUpdated", false);
    });
}

}  // namespace

void BrenmoorUser::syncStores(const Json& favoriteStores, const std::string& activeStoreID) const {
    // 1. The server's ids, each once: an id listed twice is one favourite.
    std::vector<std::string> serverIds;
    for (const auto& element : foundation::JsonReader(favoriteStores).arrayValue()) {
        auto id = element.stringValue();
        if (!brenmoorUserContains(serverIds, id)) serverIds.push_back(std::move(id));
    }
    // 2. The local ids, taken once before anything is added.
    std::vector<std::string> localIds;
    for (const auto& store : getFavoriteStores()) localIds.push_back(store.favoriteStoreID());

    // 3. Adopt the server's stores that the catalogue knows.
    for (const auto& id : serverIds) {
        if (brenmoorUserContains(localIds, id)) continue;
        const auto catalog = db::Database::open();
        if (!catalog) {
            Utilities::print("Failed to connect to DB");
            continue;
        }
        const auto store = catalog->object<Store>(db::Value(id));
        if (!store) continue;
        const auto userDatabase = Manager::getLocalDB(false);
        if (!userDatabase) continue;
        auto favorite = userDatabase->object<FavoriteStore>(db::Value(store->storeId()));
        if (!favorite) {
            FavoriteStore made;
            made.set("favoriteStoreID", store->storeId());
            favorite = made;
        }
        localRealmWriter([&] { getFavoriteStores().append(*favorite); });
    }

    // 4. Local removals: the record goes once the server confirmed; on failure it stays flagged.
    std::vector<FavoriteStore> snapshot;
    for (const auto& store : getFavoriteStores()) snapshot.push_back(store);
    for (const auto& store : snapshot) {
        if (!store.deleted()) continue;
        Manager::serverRemoveFavoriteStoreBy(store.favoriteStoreID(), [store](bool success, std::optional<PlatformError>) {
            if (!success || store.isInvalidated()) return;
            localRealmWriterWithRealm([&](db::Database& database) { database.remove(store); });
        });
    }

    // 5. Local additions the server does not list yet.
    snapshot.clear();
    for (const auto& store : getFavoriteStores()) snapshot.push_back(store);
    const auto activeId = [this]() -> std::optional<std::string> {
        const auto active = favoriteStore();
        return active ? std::optional(active->favoriteStoreID()) : std::nullopt;
    };
    const auto active = favoriteStore();
    const bool activePending = active && active->isUpdated();
    // A pending active store the server does not list is sent as an addition and a make-active
    // at once; its mark stands for both and clears once the server confirmed both, whichever
    // answers last: either alone leaves the shopper's choice short on the server.
    std::shared_ptr<int> activeAnswersDue;
    for (const auto& store : snapshot) {
        if (!store.isUpdated() || store.deleted()) continue;
        if (brenmoorUserContains(serverIds, store.favoriteStoreID())) continue;
        const auto changes = LocalChanges::count(favoriteStoreChangesKey(store.favoriteStoreID()));
        const BrenmoorUser user = *this;
        std::shared_ptr<int> due;
        if (activePending && active->favoriteStoreID() == store.favoriteStoreID()) {
            due = activeAnswersDue = std::make_shared<int>(2);
        }
        Manager::serverAddUserFavoriteStore(
            store.favoriteStoreID(), [store, changes, user, due](bool success, std::optional<PlatformError>) {
                if (!success || store.isInvalidated() || user.isInvalidated()) return;
                if (due) {
                    if (--*due == 0) brenmoorUserConfirmFavorite(store, changes);
                    return;
                }
                // A store made active after the request left: its mark also stands for the
                // make-active the server has not had yet, sent at the next synchronisation.
                const auto current = user.favoriteStore();
                if (current && current->favoriteStoreID() == store.favoriteStoreID()) return;
                brenmoorUserConfirmFavorite(store, changes);
            });
    }

    // 6. The active store: a pending local choice goes to the server; otherwise the server's
    // choice is adopted when it is a favourite and differs from the local one.
    if (activePending) {
        const auto store = *active;
        const auto changes = LocalChanges::count(favoriteStoreChangesKey(store.favoriteStoreID()));
        Manager::serverMakeActiveStore(store.favoriteStoreID(),
                                       [store, changes, due = activeAnswersDue](bool success, std::optional<PlatformError>) {
                                           if (!success) return;
                                           if (due && --*due != 0) return;
                                           brenmoorUserConfirmFavorite(store, changes);
                                       });
        return;
    }
    if (activeId() == activeStoreID) return;
    if (const auto serverActive = getFavoriteStore(activeStoreID)) setActive(*serverActive);
}

void BrenmoorUser::setActive(const FavoriteStore& store) const {
    const auto storeId = store.favoriteStoreID();
    // Filled once this call has stamped the store: an addition confirmed later clears the mark
    // only when nothing changed since.
    std::shared_ptr<std::uint64_t> changesAtAdd;
    if (!getFavoriteStore(storeId)) {
        localRealmWriter([&] { getFavoriteStores().append(store); });
        changesAtAdd = std::make_shared<std::uint64_t>(0);
        const BrenmoorUser user = *this;
        Manager::serverAddUserFavoriteStore(storeId, [user, store, changesAtAdd](bool success, std::optional<PlatformError>) {
            if (!success) return;
            user.updateIfNedded();
            if (store.isInvalidated() || user.isInvalidated()) return;
            // While it is the active store its mark stands for the make-active still due.
            const auto active = user.favoriteStore();
            if (active && active->favoriteStoreID() == store.favoriteStoreID()) return;
            brenmoorUserConfirmFavorite(store, *changesAtAdd);
        });
    }
    localRealmWriter([&] {
        auto user = *this;
        const auto current = favoriteStore();
        if (!current || current->favoriteStoreID() != storeId) user.setLink("favoriteStore", store);
        user.set("activeField", std::string("store"));
        auto record = store;
        record.set("isUpdated", true);
        record.set("deleted", false);
        record.set("updatedAt", formattedTimeStamp());
    });
    const auto changes = LocalChanges::note(favoriteStoreChangesKey(storeId));
    if (changesAtAdd) *changesAtAdd = changes;
    updateIfNedded();
}

std::optional<FavoriteStore> BrenmoorUser::getActiveFavoriteStore() const { return favoriteStore(); }

std::optional<FavoriteStore> BrenmoorUser::getFavoriteStore(std::string_view storeId) {
    const auto current = Manager::DBGetCurrentUser(true);
    if (!current) {
        Utilities::print("Current user = nil");
        return std::nullopt;
    }
    const auto user = from(current);
    for (const auto& store : user ? user->getFavoriteStores() : current->getFavoriteStores()) {
        if (store.favoriteStoreID() == storeId) return store;
    }
    return std::nullopt;
}

void BrenmoorUser::unactiveStore() const {
    auto user = *this;
    user.setLink("favoriteStore", db::Object());
}

}  // namespace kartova
