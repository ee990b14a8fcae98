#pragma once

#include "foundation/Json.hpp"
#include "kartova/user/KartovaUser.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class FavoriteStore;
class UserAddress;
class UserCreditCard;
class UserMemberShip;

/// The Brenmoor shopper: the SDK's user record with the retailer's marketing consents and its own
/// lists of payment cards, memberships and favourite stores. The Brenmoor data layer names its
/// schema as the user type, so the stored current user is one of these; `from` views a user the
/// SDK hands out as a BrenmoorUser. The SDK calls the generic record's operations; they reach the
/// versions below through the data layer's BrenmoorUserRules.
class BrenmoorUser : public KartovaUser {
public:
    /// A new unmanaged user: empty lists, every consent false.
    BrenmoorUser();
    explicit BrenmoorUser(db::Object object) : KartovaUser(std::move(object)) {}
    static const db::ObjectSchema& schema();
    /// The same record as a BrenmoorUser; none when it is of another user type.
    static std::optional<BrenmoorUser> from(const std::optional<KartovaUser>& user);

    // Names of the consent flags, and of the JSON object that carries them.
    static constexpr std::string_view K_EXTERN_EMAIL = "externEmailFlag";
    static constexpr std::string_view K_EXTERN_MAIL = "externMailFlag";
    static constexpr std::string_view K_EXTERN_SMS = "externSmsFlag";
    static constexpr std::string_view K_PUSH_NOTIFICATIONS = "pushNotifications";
    static constexpr std::string_view K_INTERN_EMAIL = "internEmailFlag";
    static constexpr std::string_view K_INTERN_MAIL = "internMailFlag";
    static constexpr std::string_view K_INTERN_SMS = "internSmsFlag";
    static constexpr std::string_view K_PARTNER_MARKETING = "partnerMarketing";
    static constexpr std::string_view K_PERSONALIZED_RECOMMENDATIONS = "personalizedRecommendations";
    static constexpr std::string_view K_SOCIAL_MEDIA_MARKETING = "socialMediaMarketing";
    static constexpr std::string_view K_THIRD_PARTY_MARKETING = "thirdPartyMarketing";
    static constexpr std::string_view K_MARKETING_NOTIFICATION_DATA = "marketing_notification_data";

    db::List<UserCreditCard> brenmoorUserCreditCards() const;
    db::List<UserMemberShip> brenmoorUserMemberShips() const;
    db::List<FavoriteStore> brenmoorUserFavoriteStores() const;
    bool externEmailFlag() const { return get<bool>("externEmailFlag"); }
    bool externMailFlag() const { return get<bool>("externMailFlag"); }
    bool externSmsFlag() const { return get<bool>("externSmsFlag"); }
    bool internEmailFlag() const { return get<bool>("internEmailFlag"); }
    bool internMailFlag() const { return get<bool>("internMailFlag"); }
    bool internSmsFlag() const { return get<bool>("internSmsFlag"); }
    bool pushNotifications() const { return get<bool>("pushNotifications"); }
    bool partnerMarketing() const { return get<bool>("partnerMarketing"); }
    bool personalizedRecommendations() const { return get<bool>("personalizedRecommendations"); }
    bool socialMediaMarketing() const { return get<bool>("socialMediaMarketing"); }
    bool thirdPartyMarketing() const { return get<bool>("thirdPartyMarketing"); }

    // --- The record (the variant's versions of the SDK user's operations) ---------------------
    static BrenmoorUser createUser() { return BrenmoorUser(); }
    db::List<UserMemberShip> getUserMemberships() const;
    db::List<FavoriteStore> getFavoriteStores() const;
    /// The stored address whose id the current user's active section names.
    std::optional<UserAddress> getActiveAddress() const;
    /// `activeField`, or "" without one.
    std::string checkActiveDeliveryMethod() const;
    /// The first membership's points followed by "pt" ("120pt") when it has a card; else "".
    std::string getTextForNavBar() const;
    /// Whole years since the profile's "yyyy-MM-dd" birth date. Without a usable one (or once the
    /// record is deleted) 99 when the platform ignores age limits, else 0. Age rules read this.
    std::int64_t userAge() const;
    /// Whole years since the birth date; none without a usable one.
    std::optional<std::int64_t> getUserAge() const;
    /// True when the product's minimum age is above the user's age.
    bool ageLimitations(std::int64_t productAge) const { return userAge() < productAge; }
    /// Sends pending changes first, then stores the record with full update. False when the user
    /// database is missing or the write failed.
    bool saveToDB() const;
    /// When the stored record has local changes: clears the mark, uploads the user, and marks it
    /// again when the upload fails.
    void updateIfNedded() const;

    // --- The backend's user JSON ---------------------------------------------------------------
    /// The stored Brenmoor user merged with the JSON, unless the stored one is newer; a new user
    /// when none is stored.
    static BrenmoorUser parse(const Json& dictionary);
    /// A new user from the JSON, stored, its favourite stores synchronised.
    static BrenmoorUser parseNewUser(const Json& dictionary);
    /// Appends one child per element.
    void parseChildren(const Json& array) const;
    /// Appends one interest per element, named by its text.
    void parseInterests(const Json& array) const;
    /// The user as the backend's flat member names; absent values are left out.
    Json parseToDictionary(bool forUI) const;

    // --- Favourite stores ----------------------------------------------------------------------
    /// Reconciles the local favourites with the server's list and settles the active store.
    void syncStores(const Json& favoriteStores, const std::string& activeStoreID) const;
    /// Makes the store the active one, adding it to the favourites (and the server) when new.
    /// The server learns the choice at the next synchronisation.
    void setActive(const FavoriteStore& store) const;
    using KartovaUser::setActive;  // the payment card's
    std::optional<FavoriteStore> getActiveFavoriteStore() const;
    /// The current user's first favourite with that id (creating the anonymous user when none
    /// is stored).
    static std::optional<FavoriteStore> getFavoriteStore(std::string_view storeId);
    /// Clears the active store; the caller holds the write transaction.
    void unactiveStore() const;

private:
    static BrenmoorUser parseExistUser(const Json& dictionary, BrenmoorUser existUser);
    static void acceptedDocsHandler(const Json& data);
    void reportAge() const;
};

}  // namespace kartova
