#pragma once

#include "foundation/Json.hpp"
#include "kartova/user/GenderType.hpp"
#include "objectdb/Database.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class Cart;
class Children;
class FavoriteStore;
class Interests;
class UserAddress;
class UserCreditCard;
class UserMemberShip;
class UserRelatedInfo;

/// The gender written into the profile by the profile edit (GenderType, with its texts
/// "MALE", "FEMALE", "UNKNOWN", is shared with the analytics user block): exactly one of the three texts (case-sensitive), else none.
std::optional<GenderType> genderTypeFromString(std::string_view text);

/// A profile edit as the edit-profile screen hands it over; an absent value clears the field.
struct ProfileEditData {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> userId;
    std::optional<std::string> birthdate;
    std::optional<std::string> gender;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    std::shared_ptr<const ui::Image> avatarImage;  // not used by the user record
};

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

    // Names of the user data keys.
    static constexpr std::string_view K_PROFILE = "profile";
    static constexpr std::string_view K_EMAIL = "email";
    static constexpr std::string_view K_NAME = "firstName";
    static constexpr std::string_view K_ACCOUNT_NAME = "accountName";
    static constexpr std::string_view K_MOBILEPHONELOCAL = "mobile_phone_local";
    static constexpr std::string_view K_Registered_Last_Name = "registered_last_name";
    static constexpr std::string_view K_MOBILEPHONEPREFIX = "mobile_phone_prefix";
    static constexpr std::string_view K_PAYMEAN_ID = "user_paymean_id";
    static constexpr std::string_view K_STORE_ID = "store_id";
    static constexpr std::string_view K_LASTNAME = "lastName";
    static constexpr std::string_view K_PASSPORD_ID = "passport_id";
    static constexpr std::string_view K_CREATED_AT = "created_at";
    static constexpr std::string_view K_AVATAR = "avatar";
    static constexpr std::string_view K_Membership = "user_club_membership_id";
    static constexpr std::string_view K_ADDRESS_ID = "user_address_id";
    static constexpr std::string_view K_USER_ID = "user_id";
    static constexpr std::string_view K_GUID = "guid";
    static constexpr std::string_view K_USER_STORES_ID = "favorite_stores";
    static constexpr std::string_view K_MOBILEPHONE = "mobile_phone";
    static constexpr std::string_view K_BIRTHDAY = "birth_date";
    static constexpr std::string_view K_Registered_First_Name = "registered_first_name";
    static constexpr std::string_view K_CART_ID = "cart_id";
    static constexpr std::string_view K_UPDATED_AT = "updated_at";
    static constexpr std::string_view K_GENDER = "gender";
    static constexpr std::string_view K_USER_LOCATION = "user_location";
    static constexpr std::string_view K_ADDRESS = "address";
    static constexpr std::string_view K_MIDDLE_NAME = "middle_name";
    static constexpr std::string_view K_IUNUMBER = "iuNumber";
    static constexpr std::string_view K_ONLINEACCOUNTS = "onlineAccaunts";
    static constexpr std::string_view K_ORDERS = "orders";
    static constexpr std::string_view K_IS_ACTIVE = "is_active";
    static constexpr std::string_view K_INVATE_UID = "invate_uid";
    static constexpr std::string_view K_APP_ID = "app_id";
    static constexpr std::string_view K_PERMISSION = "permission";
    static constexpr std::string_view K_PREGNANT_DATE = "pregnant_due_date";
    static constexpr std::string_view K_OFFERS = "offers";
    static constexpr std::string_view K_INTEREST = "interest";
    static constexpr std::string_view K_CHILDREN = "children";
    static constexpr std::string_view K_NEWSLETTER = "newsletter";
    static constexpr std::string_view K_ACCOUNT = "account";
    static constexpr std::string_view K_USERNAME = "username";
    static constexpr std::string_view K_PASSWORD = "password";
    static constexpr std::string_view K_PHONE_NUMBER = "phoneNumber";
    static constexpr std::string_view K_ADDRESS_CHECK_STATE = "checkState";
    static constexpr std::string_view K_SUBSCRIPTION = "subscription";
    static constexpr std::string_view K_IS_MOM_BABY_SHOW = "is_mom_baby_show";
    static constexpr std::string_view K_ACCEPTED_FILES = "accepted_files_info";
    static constexpr std::string_view K_EULA = "eula";
    static constexpr std::string_view K_PRIVACY_NOTICE = "privacy_notice";
    static constexpr std::string_view K_TERMS_CONDITIONS = "terms_conditions";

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
    /// The social-login token: kept in the keychain under this user's id, never in the database.
    std::optional<std::string> facebookToken() const;
    /// Stores the token in the keychain (none deletes it).
    void setFacebookToken(const std::optional<std::string>& token) const;
    std::optional<UserAddress> activeAddress() const;
    /// Defined with the baskets, in carts/.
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

    // --- The record's operations ----------------------------------------------------------
    // The ones a variant's user type replaces go through the active data layer's user rules
    // (KartovaUserRules), which document the generic behaviour.
    db::List<UserAddress> fetchAllAddresses() const;
    db::List<UserMemberShip> getUserMemberships() const;
    db::List<FavoriteStore> getFavoriteStores() const;
    std::int64_t userAge() const;
    /// True when a product with the given minimum age is closed to the user.
    bool ageLimitations(std::int64_t productAge) const;
    /// The shelf title's text for this user.
    std::string getTextForNavBar() const;
    /// Writes the avatar address into the profile (nothing without a profile); no upload.
    void updateUserAvatar(const std::optional<std::string>& avatar) const;
    std::string getFullName() const;
    /// Writes the edit into the profile, marks the user for upload and saves it; nothing at all
    /// without a profile.
    void updateProfile(const ProfileEditData& data) const;
    /// Sends pending changes when due, then stores the record. False when the user database is
    /// missing or the write failed.
    bool saveToDB() const;
    /// Sends the user to the server when it carries a local change.
    void updateIfNedded() const;

    // --- Favourite stores and contents ------------------------------------------------------
    std::optional<FavoriteStore> getActiveFavoriteStore() const;
    /// The current user's first favourite store with that id, flagged or not.
    static std::optional<FavoriteStore> getFavoriteStore(std::string_view storeId);
    /// Makes the store a favourite and the active one.
    void setActive(const FavoriteStore& store) const;
    /// Flags the favourite with the store's id removed and asks the server to remove it; the
    /// record goes once the server confirmed.
    void removeFavoriteStore(const FavoriteStore& store) const;
    static bool isFavorite(std::int64_t contentId);
    static std::optional<std::int64_t> getFavoriteContent(std::int64_t contentId);
    void addContentFavorite(std::int64_t contentId) const;
    void removeContentFavorite(std::int64_t contentId) const;

    // --- Addresses ---------------------------------------------------------------------------
    std::optional<UserAddress> getActiveAddress() const;
    /// The user's address with that id unless it is flagged removed.
    std::optional<UserAddress> getAddress(std::int64_t addressId) const;

    // --- Payment cards -----------------------------------------------------------------------
    /// The user's card whose id the active section names.
    std::optional<UserCreditCard> getActiveCreditCard() const;
    std::optional<UserCreditCard> getCreditCard(std::int64_t cardId) const;
    /// Writes the card's id into the active section (nothing without one). A stored user needs
    /// the caller's write transaction.
    void setActive(const UserCreditCard& card) const;

    // --- Memberships -------------------------------------------------------------------------
    std::optional<UserMemberShip> getMemberShipMemberCardID(std::int64_t memberCardID) const;
    std::optional<UserMemberShip> getMemberShipWithID(std::int64_t uniqLocalID) const;
};

}  // namespace kartova
