#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

class Cart;
class Children;
class FavoriteStore;
class Interests;
class UserAddress;
class UserCreditCard;
class UserMemberShip;
class UserRelatedInfo;

/// The user's personal data, keyed by the backend's id of the user (as text).
class Profile : public db::Record<Profile> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "externalId"; }

    std::optional<std::string> email() const { return get<std::optional<std::string>>("email"); }
    std::optional<std::string> firstName() const { return get<std::optional<std::string>>("firstName"); }
    std::optional<std::string> middleName() const { return get<std::optional<std::string>>("middleName"); }
    std::optional<std::string> lastName() const { return get<std::optional<std::string>>("lastName"); }
    std::optional<std::string> externalId() const { return get<std::optional<std::string>>("externalId"); }
    std::optional<std::string> phone() const { return get<std::optional<std::string>>("phone"); }
    std::optional<std::string> birthDate() const { return get<std::optional<std::string>>("birthDate"); }
    std::optional<std::string> gender() const { return get<std::optional<std::string>>("gender"); }
    std::optional<std::string> avatar() const { return get<std::optional<std::string>>("avatar"); }
    std::optional<std::int64_t> userId() const { return get<std::optional<std::int64_t>>("userId"); }
    std::optional<std::string> idNumber() const { return get<std::optional<std::string>>("idNumber"); }
};

/// The user's active selections: store and delivery method, and the ids of the active
/// membership, card, cart and address.
class ActiveUserSection : public db::Record<ActiveUserSection> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> store() const { return get<std::optional<std::string>>("store"); }
    std::optional<std::string> deliveryMethod() const { return get<std::optional<std::string>>("deliveryMethod"); }
    std::optional<std::int64_t> memberShip() const { return get<std::optional<std::int64_t>>("memberShip"); }
    std::optional<std::int64_t> creditCard() const { return get<std::optional<std::int64_t>>("creditCard"); }
    std::optional<std::int64_t> cart() const { return get<std::optional<std::int64_t>>("cart"); }
    std::optional<std::int64_t> address() const { return get<std::optional<std::int64_t>>("address"); }
};

/// Registered with the user database; nothing reads or writes it.
class Rank : public db::Record<Rank> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "productId"; }

    std::string productId() const { return get<std::string>("productId"); }
    std::string rank() const { return get<std::string>("rank"); }
};

/// The product ids of the user's smart shelf; at most one such record is kept.
class SmartShelf : public db::Record<SmartShelf> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    db::List<std::string> productIds() const { return list<std::string>("productIds"); }
};

/// The shopper as this device knows them. Retailer variants derive their own user type, whose
/// schema extends this one.
class KartovaUser : public db::Record<KartovaUser> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "userID"; }

    /// A new unmanaged user filled from the backend's user object (members named after the
    /// fields); none when the value is not an object or a member does not fit its field.
    static std::optional<KartovaUser> parse(const Json& dictionary);

    std::optional<Profile> profile() const { return link<Profile>("profile"); }
    std::optional<ActiveUserSection> active() const { return link<ActiveUserSection>("active"); }
    std::optional<std::string> mobilePhoneLocal() const { return get<std::optional<std::string>>("mobilePhoneLocal"); }
    std::optional<std::string> registeredLastName() const {
        return get<std::optional<std::string>>("registeredLastName");
    }
    std::optional<std::string> mobilePhonePrefix() const {
        return get<std::optional<std::string>>("mobilePhonePrefix");
    }
    std::optional<std::string> paymeanID() const { return get<std::optional<std::string>>("paymeanID"); }
    std::string storeID() const { return get<std::string>("storeID"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> membershipID() const { return get<std::optional<std::string>>("membershipID"); }
    std::optional<std::string> addressID() const { return get<std::optional<std::string>>("addressID"); }
    std::int64_t userID() const { return get<std::int64_t>("userID"); }
    std::optional<std::string> storsIDs() const { return get<std::optional<std::string>>("storsIDs"); }
    std::optional<std::string> registeredFirstName() const {
        return get<std::optional<std::string>>("registeredFirstName");
    }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::optional<std::string> userLocation() const { return get<std::optional<std::string>>("userLocation"); }
    std::optional<std::string> currntAddress() const { return get<std::optional<std::string>>("currntAddress"); }
    std::optional<std::string> passportID() const { return get<std::optional<std::string>>("passportID"); }
    std::optional<std::string> socialAccount() const { return get<std::optional<std::string>>("socialAccount"); }
    std::optional<std::string> onlineAccount() const { return get<std::optional<std::string>>("onlineAccount"); }
    std::optional<std::string> orders() const { return get<std::optional<std::string>>("orders"); }
    bool isUpdated() const { return get<bool>("isUpdated"); }
    bool anonymous() const { return get<bool>("anonymous"); }
    std::int64_t pregnantDate() const { return get<std::int64_t>("pregnantDate"); }
    std::optional<std::string> offers() const { return get<std::optional<std::string>>("offers"); }
    bool newsletter() const { return get<bool>("newsletter"); }
    bool isMomBabyShow() const { return get<bool>("isMomBabyShow"); }
    std::optional<std::string> activeField() const { return get<std::optional<std::string>>("activeField"); }
    std::optional<std::string> facebookToken() const { return get<std::optional<std::string>>("facebookToken"); }
    std::optional<UserAddress> activeAddress() const;
    std::optional<Cart> activeCart() const;
    std::optional<FavoriteStore> favoriteStore() const;
    std::optional<UserCreditCard> activeCreditCard() const;
    db::List<UserCreditCard> creditCards() const;
    db::List<Interests> kartovaUserInterests() const;
    db::List<Children> kartovaUserChildren() const;
    db::List<UserAddress> addresses() const;
    db::List<UserMemberShip> kartovaUserMemberShips() const;
    db::List<FavoriteStore> kartovaUserFavoriteStores() const;
    db::List<std::int64_t> kartovaUserFavoriteContent() const { return list<std::int64_t>("kartovaUserFavoriteContent"); }
    db::List<UserRelatedInfo> userRelatedInfo() const;
};

}  // namespace kartova
