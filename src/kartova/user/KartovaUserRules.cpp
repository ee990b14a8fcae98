#include "kartova/user/KartovaUserRules.hpp"

#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r\v\f");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\n\r\v\f");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::shared_ptr<const KartovaUserRules> KartovaUserRules::standard() {
    static const auto rules = std::make_shared<const KartovaUserRules>();
    return rules;
}

std::shared_ptr<const KartovaUserRules> KartovaUserRules::current() {
    const auto data = ActiveSlots::dataCustomizationLayer();
    auto rules = data ? data->userRules() : nullptr;
    return rules ? rules : standard();
}

db::List<UserMemberShip> KartovaUserRules::getUserMemberships(const KartovaUser& user) const {
    return user.kartovaUserMemberShips();
}

db::List<FavoriteStore> KartovaUserRules::getFavoriteStores(const KartovaUser& user) const {
    return user.kartovaUserFavoriteStores();
}

std::int64_t KartovaUserRules::userAge(const KartovaUser&) const { return 0; }

bool KartovaUserRules::ageLimitations(const KartovaUser&, std::int64_t) const { return false; }

std::string KartovaUserRules::getTextForNavBar(const KartovaUser& user) const {
    const auto p = user.profile();
    if (p) {
        if (const auto avatar = p->avatar(); avatar && hasText(*avatar)) return {};
        if (const auto first = p->firstName()) return *first;
    }
    return {};
}

std::string KartovaUserRules::getFullName(const KartovaUser& user) const {
    const auto p = user.profile();
    const auto part = [&](std::optional<std::string> value) { return value.value_or(std::string()); };
    std::string joined = p ? part(p->firstName()) + " " + part(p->middleName()) + " " + part(p->lastName()) : "  ";
    const std::string text = trimmed(joined);
    // One pass from the left, non-overlapping: a run of three blanks becomes two.
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
            result += ' ';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool KartovaUserRules::saveToDB(const KartovaUser& user) const {
    user.updateIfNedded();
    if (!Manager::getLocalDB(false)) {
        Utilities::print("Realm = nil in func saveToDB() at class KartovaUser");
        return false;
    }
    return localRealmWriterWithRealm([&](db::Database& database) {
        auto record = user;
        database.add(record, db::UpdatePolicy::all);
    });
}

void KartovaUserRules::updateIfNedded(const KartovaUser& user) const {
    if (!user.isUpdated()) return;
    const auto changesAtUpload = Manager::userChangeCount();
    const KartovaUser self = user;
    Manager::serverUpdateUser(self, [self, changesAtUpload](bool success, const std::optional<PlatformError>&) {
        if (!success) return;
        // An edit made while the upload ran is not on the server yet: it stays pending.
        if (Manager::userChangeCount() != changesAtUpload) return;
        if (self.isInvalidated()) return;
        localRealmWriterWithRealm([&](db::Database& database) {
            auto record = self;
            record.set("isUpdated", false);
            database.add(record, db::UpdatePolicy::all);
        });
    });
}

std::optional<UserAddress> KartovaUserRules::getActiveAddress(const KartovaUser& user) const {
    return user.activeAddress();
}

std::optional<FavoriteStore> KartovaUserRules::getActiveFavoriteStore(const KartovaUser& user) const {
    auto store = user.favoriteStore();
    if (!store || store->deleted()) return std::nullopt;
    return store;
}

void KartovaUserRules::setActive(const KartovaUser& user, const FavoriteStore& store) const {
    const auto storeId = store.favoriteStoreID();
    const auto key = favoriteStoreChangesKey(storeId);
    // Set once this call has stamped the store: an add confirmed later clears the flag only when
    // no other change of the store came in between.
    auto changesAtAdd = std::make_shared<std::uint64_t>(0);
    if (!KartovaUser::getFavoriteStore(storeId)) {
        localRealmWriter([&] { user.getFavoriteStores().append(store); });
        const KartovaUser self = user;
        Manager::serverAddUserFavoriteStore(storeId, [self, store, key, changesAtAdd](bool success, std::optional<PlatformError>) {
            if (!success) return;
            self.updateIfNedded();
            if (LocalChanges::count(key) != *changesAtAdd || store.isInvalidated()) return;
            localRealmWriter([&] {
                auto record = store;
                record.set("isUpdated", false);
            });
        });
    }
    localRealmWriter([&] {
        const auto current = user.favoriteStore();
        if (!current || current->favoriteStoreID() != storeId) {
            auto record = user;
            record.setLink("favoriteStore", store);
        }
        auto record = store;
        record.set("isUpdated", true);
        record.set("deleted", false);
        record.set("updatedAt", formattedTimeStamp());
    });
    *changesAtAdd = LocalChanges::note(key);
    user.updateIfNedded();
}

void KartovaUserRules::syncStores(const KartovaUser& /*user*/, const Json& /*favoriteStores*/,
                                  const std::string& /*activeStoreID*/) const {}

}  // namespace kartova
