#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class FavoriteStore;
class KartovaUser;
class UserAddress;
class UserMemberShip;

/// The user record's replaceable operations. Records are plain database objects and cannot
/// dispatch on their stored type, so a variant whose user type replaces some of them supplies
/// its own rules through its data customization layer; `KartovaUser`'s operations of the same
/// names go through the active layer's rules. The rules hold no state: safe from any thread on
/// which the user record itself may be used.
class KartovaUserRules {
public:
    virtual ~KartovaUserRules() = default;

    /// The rules of the active data customization layer; the generic ones when it gives none.
    static std::shared_ptr<const KartovaUserRules> current();
    /// The generic user's rules.
    static std::shared_ptr<const KartovaUserRules> standard();

    /// `kartovaUserMemberShips`.
    virtual db::List<UserMemberShip> getUserMemberships(const KartovaUser& user) const;
    /// `kartovaUserFavoriteStores`.
    virtual db::List<FavoriteStore> getFavoriteStores(const KartovaUser& user) const;
    /// No age is known for the generic user: 0.
    virtual std::int64_t userAge(const KartovaUser& user) const;
    /// No product is age-limited for the generic user.
    virtual bool ageLimitations(const KartovaUser& user, std::int64_t productAge) const;
    /// Empty while the profile shows an avatar, else the profile's first name (or empty).
    virtual std::string getTextForNavBar(const KartovaUser& user) const;
    /// First, middle and last name joined by blanks, trimmed, double blanks folded once.
    virtual std::string getFullName(const KartovaUser& user) const;
    /// Starts the upload when due, then stores the record with full update. False when the
    /// user database is missing or the write failed.
    virtual bool saveToDB(const KartovaUser& user) const;
    /// Starts an upload of the user when it carries a local change.
    virtual void updateIfNedded(const KartovaUser& user) const;
    /// The record's active-address link.
    virtual std::optional<UserAddress> getActiveAddress(const KartovaUser& user) const;
    /// The active favourite store unless it is flagged removed.
    virtual std::optional<FavoriteStore> getActiveFavoriteStore(const KartovaUser& user) const;
    /// Makes the store a favourite (telling the server when it is new) and the active one.
    virtual void setActive(const KartovaUser& user, const FavoriteStore& store) const;
    /// Reconciles the user's favourite stores with the server's list (store ids) and active
    /// store id, as a user load brings them. The generic record is written from the answer's
    /// member names alone and has no such list to reconcile: nothing.
    virtual void syncStores(const KartovaUser& user, const Json& favoriteStores, const std::string& activeStoreID) const;
};

}  // namespace kartova
