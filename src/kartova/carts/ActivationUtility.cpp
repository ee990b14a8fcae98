#include "kartova/carts/ActivationUtility.hpp"

#include "foundation/Date.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

namespace kartova {
namespace {

using Producer = rx::SignalProducer<rx::Unit, KovaError>;

std::shared_ptr<ProfileAPILayerProtocol> profileAPILayer() {
    const auto api = ActiveSlots::apiCustomizationLayer();
    return api ? api->profileAPILayer() : nullptr;
}

}  // namespace

Producer ActivationUtility::updateUser(Json params) {
    auto user = Manager::DBGetCurrentUser(false);
    if (!user) {
        return Producer::error(
            KovaError("Cant Find User", "The current user is missing from the local user database", 406));
    }
    // ISO 8601, so the stamp reads back on any device whatever its locale.
    localRealmWriter([&] {
        user->set("updatedAt", foundation::formatISO8601(foundation::Date::now(), true));
    });
    const auto profile = profileAPILayer();
    if (!profile) return Producer::error(KovaError(std::nullopt, "No profile API layer to send the active fields", -1));
    return profile->updateActiveFields(std::move(params));
}

Producer ActivationUtility::setActive(const UserAddress& address) {
    const auto previous = findActive<UserAddress>();
    const auto storeId = address.storeId();
    if (!storeId || storeId->empty()) {
        return Producer::error(
            KovaError("Cant find needed data", "Cant find needed data to make the Address change", 407));
    }
    const auto addressId = address.addressId();
    // A first address (or the one after the active one was deleted) has nothing active before
    // it: a failed switch then takes the server's choice back to none.
    const Json previousId = previous ? Json(previous->addressId()) : Json(nullptr);
    return Producer([addressId, previousId, storeId = *storeId](const rx::Observer<rx::Unit, KovaError>& out,
                                                                const rx::Lifetime& lifetime) {
        lifetime += updateUser(Json{{"address", addressId}})
                        .start(rx::Observer<rx::Unit, KovaError>({
                            .failed = [out](const KovaError& error) { out.sendFailed(error); },
                            .completed =
                                [out, lifetime, previousId, storeId] {
                                    lifetime += UpdateManager::shared().updateTo(storeId, false).start(
                                        rx::Observer<std::monostate, KovaError>({
                                            .failed =
                                                [out, lifetime, previousId](const KovaError& switchError) {
                                                    // Put the server's active address back, then
                                                    // report why the switch failed.
                                                    lifetime += updateUser(Json{{"address", previousId}})
                                                                    .start(rx::Observer<rx::Unit, KovaError>({
                                                                        .failed = [out](const KovaError& rollbackError) {
                                                                            out.sendFailed(rollbackError);
                                                                        },
                                                                        .completed = [out, switchError] {
                                                                            out.sendFailed(switchError);
                                                                        },
                                                                        .interrupted = [out, switchError] {
                                                                            out.sendFailed(switchError);
                                                                        },
                                                                    }));
                                                },
                                            .completed = [out] { out.sendCompleted(); },
                                            .interrupted = [out] { out.sendInterrupted(); },
                                        }));
                                },
                            .interrupted = [out] { out.sendInterrupted(); },
                        }));
    });
}

// The choices below are reported before they are stored here: the profile layer sends its writes
// one at a time and stores no answer that has a later write waiting, so an earlier choice's answer
// arriving meanwhile finds this one waiting instead of overwriting it.

void ActivationUtility::setActive(const Cart& cart) {
    auto user = Manager::DBGetCurrentUser(false);
    if (!user) return;
    // The server cannot activate a basket it does not know; the choice is reported once the
    // basket has its server id.
    if (cart.cartId() != -1) updateUser(Json{{"cart", std::to_string(cart.cartId())}}).start();
    localRealmWriter([&] {
        if (auto active = user->active()) active->set("cart", cart.cartId());
        user->setLink("activeCart", cart);
    });
}

void ActivationUtility::setActive(const UserCreditCard& card) {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return;
    updateUser(Json{{"creditCard", std::to_string(card.id())}}).start();
    localRealmWriterWithRealm([&](db::Database& database) {
        // A shopper's first card makes the section of active choices when there is none yet.
        auto record = *user;
        if (!record.active()) record.setLink("active", database.create("ActiveUserSection", Json::object()));
        record.active()->set("creditCard", card.id());
    });
}

template <>
std::optional<Cart> ActivationUtility::findActive<Cart>() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return std::nullopt;
    const auto active = user->active();
    const auto id = active ? active->cart() : std::nullopt;
    if (!id) return std::nullopt;
    const auto manager = ActiveSlots::sharedCartsManager();
    if (!manager) return std::nullopt;
    return manager->fetchCart(*id, nullptr);
}

template <>
std::optional<UserAddress> ActivationUtility::findActive<UserAddress>() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return std::nullopt;
    const auto active = user->active();
    const auto id = active ? active->address() : std::nullopt;
    if (!id) return std::nullopt;
    // Only the user's own addresses: another account's address left in the database is never
    // the active one.
    for (const auto& address : user->addresses()) {
        if (address.addressId() == *id) return address;
    }
    return std::nullopt;
}

template <>
std::optional<UserCreditCard> ActivationUtility::findActive<UserCreditCard>() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return std::nullopt;
    const auto active = user->active();
    const auto id = active ? active->creditCard() : std::nullopt;
    if (!id) return std::nullopt;
    for (const auto& card : user->creditCards()) {
        if (card.id() == *id) return card;
    }
    return std::nullopt;
}

}  // namespace kartova
