#include "kartova/user/KartovaUser.hpp"

#include "kartova/user/KartovaUserRules.hpp"

#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/RecordValues.hpp"
#include "kartova/user/Children.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"
#include "security/Keychain.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

namespace kartova {
namespace {

std::string facebookTokenKey(std::int64_t userID) { return "facebookToken-" + std::to_string(userID); }

}  // namespace

std::optional<GenderType> genderTypeFromString(std::string_view text) {
    if (text == "MALE") return GenderType::male;
    if (text == "FEMALE") return GenderType::female;
    if (text == "UNKNOWN") return GenderType::unknown;
    return std::nullopt;
}

const db::ObjectSchema& Profile::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Profile")
                                          .optionalString("email")
                                          .optionalString("firstName")
                                          .optionalString("middleName")
                                          .optionalString("lastName")
                                          .optionalString("externalId").primaryKey()
                                          .optionalString("phone")
                                          .optionalString("birthDate")
                                          .optionalString("gender")
                                          .optionalString("avatar")
                                          .optionalInteger("userId")
                                          .optionalString("idNumber")
                                          .build();
    return s;
}

const db::ObjectSchema& ActiveUserSection::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ActiveUserSection")
                                          .optionalString("store")
                                          .optionalString("deliveryMethod")
                                          .optionalInteger("memberShip")
                                          .optionalInteger("creditCard")
                                          .optionalInteger("cart")
                                          .optionalInteger("address")
                                          .build();
    return s;
}

const db::ObjectSchema& Rank::schema() {
    static const db::ObjectSchema s =
        db::ObjectSchema::Builder("Rank").string("productId").primaryKey().string("rank").build();
    return s;
}

const db::ObjectSchema& SmartShelf::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("SmartShelf").stringList("productIds").build();
    return s;
}

const db::ObjectSchema& KartovaUser::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("KartovaUser")
                                          .link("profile", "Profile")
                                          .link("active", "ActiveUserSection")
                                          .optionalString("mobilePhoneLocal")
                                          .optionalString("registeredLastName")
                                          .optionalString("mobilePhonePrefix")
                                          .optionalString("paymeanID")
                                          .string("storeID")
                                          .optionalString("createdAt")
                                          .optionalString("membershipID")
                                          .optionalString("addressID")
                                          .integer("userID").primaryKey().defaultValue(1)
                                          .optionalString("storsIDs")
                                          .optionalString("registeredFirstName")
                                          .optionalString("updatedAt")
                                          .optionalString("userLocation")
                                          .optionalString("currntAddress")
                                          .optionalString("passportID")
                                          .optionalString("socialAccount")
                                          .optionalString("onlineAccount")
                                          .optionalString("orders")
                                          .boolean("isUpdated")
                                          .boolean("anonymous")
                                          .integer("pregnantDate").defaultValue(-1)
                                          .optionalString("offers")
                                          .boolean("newsletter")
                                          .boolean("isMomBabyShow")
                                          .optionalString("activeField")
                                          .ignored("facebookToken")
                                          .link("activeAddress", "UserAddress")
                                          .link("activeCart", "Cart")
                                          .link("favoriteStore", "FavoriteStore")
                                          .link("activeCreditCard", "UserCreditCard")
                                          .linkList("creditCards", "UserCreditCard")
                                          .linkList("kartovaUserInterests", "Interests")
                                          .linkList("kartovaUserChildren", "Children")
                                          .linkList("addresses", "UserAddress")
                                          .linkList("kartovaUserMemberShips", "UserMemberShip")
                                          .linkList("kartovaUserFavoriteStores", "FavoriteStore")
                                          .integerList("kartovaUserFavoriteContent")
                                          .linkList("userRelatedInfo", "UserRelatedInfo")
                                          .build();
    return s;
}

std::optional<KartovaUser> KartovaUser::parse(const Json& dictionary) {
    auto record = makeRecord(schema(), dictionary);
    if (!record) return std::nullopt;
    return KartovaUser(std::move(*record));
}

std::optional<UserAddress> KartovaUser::activeAddress() const { return link<UserAddress>("activeAddress"); }
std::optional<FavoriteStore> KartovaUser::favoriteStore() const { return link<FavoriteStore>("favoriteStore"); }
std::optional<UserCreditCard> KartovaUser::activeCreditCard() const {
    return link<UserCreditCard>("activeCreditCard");
}
db::List<UserCreditCard> KartovaUser::creditCards() const { return list<UserCreditCard>("creditCards"); }
db::List<Interests> KartovaUser::kartovaUserInterests() const { return list<Interests>("kartovaUserInterests"); }
db::List<Children> KartovaUser::kartovaUserChildren() const { return list<Children>("kartovaUserChildren"); }
db::List<UserAddress> KartovaUser::addresses() const { return list<UserAddress>("addresses"); }
db::List<UserMemberShip> KartovaUser::kartovaUserMemberShips() const {
    return list<UserMemberShip>("kartovaUserMemberShips");
}
db::List<FavoriteStore> KartovaUser::kartovaUserFavoriteStores() const {
    return list<FavoriteStore>("kartovaUserFavoriteStores");
}
db::List<UserRelatedInfo> KartovaUser::userRelatedInfo() const { return list<UserRelatedInfo>("userRelatedInfo"); }

std::optional<std::string> KartovaUser::facebookToken() const {
    return Manager::getKeychain().get(facebookTokenKey(userID()));
}

void KartovaUser::setFacebookToken(const std::optional<std::string>& token) const {
    auto& keychain = Manager::getKeychain();
    if (token) {
        keychain.set(*token, facebookTokenKey(userID()));
    } else {
        keychain.remove(facebookTokenKey(userID()));
    }
}

// --- Operations --------------------------------------------------------------------------------

db::List<UserAddress> KartovaUser::fetchAllAddresses() const { return addresses(); }
db::List<UserMemberShip> KartovaUser::getUserMemberships() const { return KartovaUserRules::current()->getUserMemberships(*this); }
db::List<FavoriteStore> KartovaUser::getFavoriteStores() const { return KartovaUserRules::current()->getFavoriteStores(*this); }
std::int64_t KartovaUser::userAge() const { return KartovaUserRules::current()->userAge(*this); }
bool KartovaUser::ageLimitations(std::int64_t productAge) const {
    return KartovaUserRules::current()->ageLimitations(*this, productAge);
}
std::string KartovaUser::getTextForNavBar() const { return KartovaUserRules::current()->getTextForNavBar(*this); }
std::string KartovaUser::getFullName() const { return KartovaUserRules::current()->getFullName(*this); }

void KartovaUser::updateUserAvatar(const std::optional<std::string>& avatar) const {
    localRealmWriter([&] {
        if (auto p = profile()) p->set("avatar", db::Value(avatar));
    });
}

void KartovaUser::updateProfile(const ProfileEditData& data) const {
    auto p = profile();
    if (!p) return;
    localRealmWriter([&] {
        p->set("firstName", db::Value(data.firstName));
        p->set("lastName", db::Value(data.lastName));
        p->set("email", db::Value(data.email));
        p->set("phone", db::Value(data.phone));
        p->set("gender", db::Value(data.gender));
        p->set("birthDate", db::Value(data.birthdate));
        p->set("idNumber", db::Value(data.userId));
        auto record = *this;
        record.set("isUpdated", true);
        Manager::noteUserChanged();
    });
    saveToDB();
}

bool KartovaUser::saveToDB() const { return KartovaUserRules::current()->saveToDB(*this); }

void KartovaUser::updateIfNedded() const { KartovaUserRules::current()->updateIfNedded(*this); }

}  // namespace kartova
