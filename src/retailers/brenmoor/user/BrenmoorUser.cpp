#include "retailers/brenmoor/user/BrenmoorUser.hpp"

#include "foundation/Date.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/util/Utilities.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace kartova {

const db::ObjectSchema& BrenmoorUser::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("BrenmoorUser")
                                          .extends(KartovaUser::schema())
                                          .linkList("brenmoorUserCreditCards", "UserCreditCard")
                                          .linkList("brenmoorUserMemberShips", "UserMemberShip")
                                          .linkList("brenmoorUserFavoriteStores", "FavoriteStore")
                                          .boolean("externEmailFlag")
                                          .boolean("externMailFlag")
                                          .boolean("externSmsFlag")
                                          .boolean("internEmailFlag")
                                          .boolean("internMailFlag")
                                          .boolean("internSmsFlag")
                                          .boolean("pushNotifications")
                                          .boolean("partnerMarketing")
                                          .boolean("personalizedRecommendations")
                                          .boolean("socialMediaMarketing")
                                          .boolean("thirdPartyMarketing")
                                          .build();
    return s;
}

BrenmoorUser::BrenmoorUser() : KartovaUser(db::Object(schema())) {}

std::optional<BrenmoorUser> BrenmoorUser::from(const std::optional<KartovaUser>& user) {
    if (!user || user->isNull() || !user->objectSchema().isOrExtends(schema().className())) return std::nullopt;
    return BrenmoorUser(db::Object(*user));
}

db::List<UserCreditCard> BrenmoorUser::brenmoorUserCreditCards() const {
    return list<UserCreditCard>("brenmoorUserCreditCards");
}
db::List<UserMemberShip> BrenmoorUser::brenmoorUserMemberShips() const {
    return list<UserMemberShip>("brenmoorUserMemberShips");
}
db::List<FavoriteStore> BrenmoorUser::brenmoorUserFavoriteStores() const {
    return list<FavoriteStore>("brenmoorUserFavoriteStores");
}

db::List<UserMemberShip> BrenmoorUser::getUserMemberships() const { return brenmoorUserMemberShips(); }
db::List<FavoriteStore> BrenmoorUser::getFavoriteStores() const { return brenmoorUserFavoriteStores(); }

std::optional<UserAddress> BrenmoorUser::getActiveAddress() const { return ActivationUtility::findActive<UserAddress>(); }

std::string BrenmoorUser::checkActiveDeliveryMethod() const { return activeField().value_or(std::string()); }

std::string BrenmoorUser::getTextForNavBar() const {
    const auto first = brenmoorUserMemberShips().first();
    if (!first || first->memberCardID() == -1) return {};
    return std::to_string(first->points()) + "pt";
}

std::optional<std::int64_t> BrenmoorUser::getUserAge() const {
    const auto p = profile();
    if (!p) return std::nullopt;
    // Each tile and basket line a turn binds checks the age: the birth date is read once for
    // its text and the zone.
    struct Birth {
        std::optional<std::string> text;
        std::string zone;
        std::optional<foundation::DateComponents> parts;
    };
    thread_local std::optional<Birth> last;
    const auto zone = foundation::TimeZone::current();
    const foundation::Calendar calendar(zone);
    auto text = p->birthDate();
    if (!last || last->text != text || last->zone != zone.identifier()) {
        Birth birth{std::move(text), zone.identifier(), std::nullopt};
        if (const auto date = DateExtensions::dateFromString(birth.text, "yyyy-MM-dd")) birth.parts = calendar.components(*date);
        last = std::move(birth);
    }
    if (!last->parts) return std::nullopt;
    const auto from = *last->parts;
    const auto to = calendar.components(foundation::Date::now());
    std::int64_t years = to.year - from.year;
    // A birthday not reached yet this year does not count.
    if (std::tie(to.month, to.day, to.hour, to.minute, to.second, to.millisecond) <
        std::tie(from.month, from.day, from.hour, from.minute, from.second, from.millisecond)) {
        --years;
    }
    return years;
}

std::int64_t BrenmoorUser::userAge() const {
    const bool ignoresAge =
        Manager::defaultsGetBool(Platform::Modules::K_Ignore_age, DataStorageIdentificators::platform, false);
    const std::int64_t fallback = ignoresAge ? 99 : 0;
    if (isInvalidated()) return fallback;
    return getUserAge().value_or(fallback);
}

bool BrenmoorUser::saveToDB() const {
    updateIfNedded();
    if (!Manager::getLocalDB(false)) {
        Utilities::print("Realm = nil in func saveToDB() at class BrenmoorUser");
        return false;
    }
    return localRealmWriterWithRealm([&](db::Database& database) {
        auto record = *this;
        database.add(record, db::UpdatePolicy::all);
    });
}

namespace {

void brenmoorUserStoreUpdatedMark(const BrenmoorUser& user, bool isUpdated) {
    localRealmWriterWithRealm([&](db::Database& database) {
        auto record = user;
        record.set("isUpdated", isUpdated);
        database.add(record, db::UpdatePolicy::all);
    });
}

}  // namespace

void BrenmoorUser::updateIfNedded() const {
    if (!isManaged() || isInvalidated() || !isUpdated()) return;
    // Cleared before the upload leaves, so a second call meanwhile sends nothing twice.
    brenmoorUserStoreUpdatedMark(*this, false);
    const BrenmoorUser self = *this;
    Manager::serverUpdateUser(static_cast<const KartovaUser&>(self), [self](bool success, const std::optional<PlatformError>&) {
        if (self.isInvalidated()) return;
        brenmoorUserStoreUpdatedMark(self, !success);
    });
}

}  // namespace kartova
