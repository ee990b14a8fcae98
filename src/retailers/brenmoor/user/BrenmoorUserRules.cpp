#include "retailers/brenmoor/user/BrenmoorUserRules.hpp"

#include "retailers/brenmoor/user/BrenmoorUser.hpp"

#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserMemberShip.hpp"

namespace kartova {

std::shared_ptr<const BrenmoorUserRules> BrenmoorUserRules::shared() {
    static const auto rules = std::make_shared<const BrenmoorUserRules>();
    return rules;
}

db::List<UserMemberShip> BrenmoorUserRules::getUserMemberships(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->getUserMemberships() : KartovaUserRules::getUserMemberships(user);
}

db::List<FavoriteStore> BrenmoorUserRules::getFavoriteStores(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->getFavoriteStores() : KartovaUserRules::getFavoriteStores(user);
}

std::int64_t BrenmoorUserRules::userAge(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->userAge() : KartovaUserRules::userAge(user);
}

bool BrenmoorUserRules::ageLimitations(const KartovaUser& user, std::int64_t productAge) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->ageLimitations(productAge) : KartovaUserRules::ageLimitations(user, productAge);
}

std::string BrenmoorUserRules::getTextForNavBar(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->getTextForNavBar() : KartovaUserRules::getTextForNavBar(user);
}

bool BrenmoorUserRules::saveToDB(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->saveToDB() : KartovaUserRules::saveToDB(user);
}

void BrenmoorUserRules::updateIfNedded(const KartovaUser& user) const {
    if (const auto brenmoor = BrenmoorUser::from(user)) {
        brenmoor->updateIfNedded();
    } else {
        KartovaUserRules::updateIfNedded(user);
    }
}

std::optional<UserAddress> BrenmoorUserRules::getActiveAddress(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->getActiveAddress() : KartovaUserRules::getActiveAddress(user);
}

std::optional<FavoriteStore> BrenmoorUserRules::getActiveFavoriteStore(const KartovaUser& user) const {
    const auto brenmoor = BrenmoorUser::from(user);
    return brenmoor ? brenmoor->getActiveFavoriteStore() : KartovaUserRules::getActiveFavoriteStore(user);
}

void BrenmoorUserRules::setActive(const KartovaUser& user, const FavoriteStore& store) const {
    if (const auto brenmoor = BrenmoorUser::from(user)) {
        brenmoor->setActive(store);
    } else {
        KartovaUserRules::setActive(user, store);
    }
}

void BrenmoorUserRules::syncStores(const KartovaUser& user, const Json& favoriteStores,
                                   const std::string& activeStoreID) const {
    if (const auto brenmoor = BrenmoorUser::from(user)) {
        brenmoor->syncStores(favoriteStores, activeStoreID);
    } else {
        KartovaUserRules::syncStores(user, favoriteStores, activeStoreID);
    }
}

}  // namespace kartova
