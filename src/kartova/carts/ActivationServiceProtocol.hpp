#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/Cart.hpp"
#include "reactive/SignalProducer.hpp"

#include <memory>
#include <optional>

namespace kartova {

class UserAddress;
class UserCreditCard;

/// Picks the active basket and tells whether a basket, address or card is the active one.
class ActivationServiceProtocol {
public:
    virtual ~ActivationServiceProtocol() = default;

    virtual void setActive(const Cart& cart) = 0;
    /// The active basket; may make one active as a side effect.
    virtual std::optional<Cart> findActive() = 0;
    /// The basket to make active by default: the oldest not pending one, `excluding` left out.
    virtual std::optional<Cart> findDefaultActive(const std::optional<Cart>& excluding) = 0;
    virtual bool isActive(const UserAddress& address) = 0;
    virtual bool isActive(const UserCreditCard& card) = 0;
    virtual bool isActive(const Cart& cart) = 0;
};

/// The process-wide activation service, made on first use (a DefaultActivationService) and
/// made afresh after the shared instances are reset.
class ActivationService {
public:
    ActivationService() = delete;
    static std::shared_ptr<ActivationServiceProtocol> current();
    /// Replaces the service (tests and variants); none returns to a fresh default on next use.
    static void set(std::shared_ptr<ActivationServiceProtocol> service);
};

/// The carts manager's active-cart manager: no operations of its own.
class ActiveCartManagerProtocol {
public:
    virtual ~ActiveCartManagerProtocol() = default;
};

}  // namespace kartova
