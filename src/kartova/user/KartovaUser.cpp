#include "kartova/user/KartovaUser.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/carts/Children.hpp"
#include "kartova/storage/RecordValues.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

namespace kartova {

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
                                          .optionalString("facebookToken")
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
std::optional<Cart> KartovaUser::activeCart() const { return link<Cart>("activeCart"); }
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

}  // namespace kartova
