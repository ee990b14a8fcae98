#pragma once

#include "kartova/carts/ActivationServiceProtocol.hpp"

namespace kartova {

/// The activation service of the generic variant: the basket rules on top of ActivationUtility
/// (refreshing a newly activated basket, choosing a default basket, repairing a dangling
/// choice) and the tests of whether a record is the active one. Stateless.
class DefaultActivationService : public ActivationServiceProtocol {
public:
    /// Nothing when the basket is already the active one; a different basket is refreshed from
    /// the server (when it has a server id) and made active.
    void setActive(const Cart& cart) override;
    /// The linked active basket unless deleted; else the one the stored id names; else the
    /// default basket. A basket found the second or third way is made active.
    std::optional<Cart> findActive() override;
    /// The first of the user's baskets (oldest first) that is not a pending invitation and
    /// does not have the excluded basket's server id. Writes nothing.
    std::optional<Cart> findDefaultActive(const std::optional<Cart>& excluding) override;
    bool isActive(const UserAddress& address) override;
    bool isActive(const UserCreditCard& card) override;
    bool isActive(const Cart& cart) override;
};

}  // namespace kartova
