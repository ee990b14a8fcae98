#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <optional>

namespace kartova {

class Cart;
class UserAddress;
class UserCreditCard;

/// Records which basket, delivery address and payment card is the active one (on the current
/// user's record, never on the records themselves), reports the choice to the server and finds
/// the active record again. Stateless.
class ActivationUtility {
public:
    ActivationUtility() = delete;

    /// Stamps the user's `updatedAt` at once; when started, sends `params` as the user's active
    /// fields through the profile API layer. Fails at once with code 406 without a current user.
    static rx::SignalProducer<rx::Unit, KovaError> updateUser(Json params);

    /// Makes the address active on the server, then moves the catalogue to its store; when the
    /// store switch fails the server's active address is set back (to none when none was
    /// active). Fails with code 407 before sending anything when the address has no store.
    static rx::SignalProducer<rx::Unit, KovaError> setActive(const UserAddress& address);
    /// Stores the choice locally and reports it without waiting; a basket the server has not
    /// numbered yet is reported once it has its id (see DefaultActivationService::findActive).
    static void setActive(const Cart& cart);
    /// Stores the choice locally (making the user's section of active choices when there is
    /// none) and reports it.
    static void setActive(const UserCreditCard& card);

    /// The active record of a kind (Cart, UserAddress or UserCreditCard) as the stored choice
    /// names it; none without a user, an active section or a stored id.
    template <class T>
    static std::optional<T> findActive();
};

template <>
std::optional<Cart> ActivationUtility::findActive<Cart>();
template <>
std::optional<UserAddress> ActivationUtility::findActive<UserAddress>();
template <>
std::optional<UserCreditCard> ActivationUtility::findActive<UserCreditCard>();

}  // namespace kartova
