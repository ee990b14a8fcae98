#pragma once

#include "kartova/user/KartovaUserRules.hpp"

#include <memory>

namespace kartova {

/// The Brenmoor user's versions of the user record's operations, for every KartovaUser that is
/// stored as a BrenmoorUser; any other user keeps the generic rules.
class BrenmoorUserRules : public KartovaUserRules {
public:
    static std::shared_ptr<const BrenmoorUserRules> shared();

    db::List<UserMemberShip> getUserMemberships(const KartovaUser& user) const override;
    db::List<FavoriteStore> getFavoriteStores(const KartovaUser& user) const override;
    std::int64_t userAge(const KartovaUser& user) const override;
    bool ageLimitations(const KartovaUser& user, std::int64_t productAge) const override;
    std::string getTextForNavBar(const KartovaUser& user) const override;
    bool saveToDB(const KartovaUser& user) const override;
    void updateIfNedded(const KartovaUser& user) const override;
    std::optional<UserAddress> getActiveAddress(const KartovaUser& user) const override;
    std::optional<FavoriteStore> getActiveFavoriteStore(const KartovaUser& user) const override;
    void setActive(const KartovaUser& user, const FavoriteStore& store) const override;
    void syncStores(const KartovaUser& user, const Json& favoriteStores, const std::string& activeStoreID) const override;
    // The full name is the generic one.
};

}  // namespace kartova
