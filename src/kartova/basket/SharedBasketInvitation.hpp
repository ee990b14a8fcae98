#pragma once

#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>

namespace kartova {

/// Accepting a basket another shopper shared, wherever the shopper answers (the cart page's
/// banner, the shelf's invitation banner, the notification's action). Main thread.
namespace SharedBasketInvitation {

/// Asks the server to accept the basket with that server id. On success the local basket stops
/// being "pending" (the server's answer is stored; a reply without the permission still leaves
/// the basket shared) and "share_accepted" is reported; on failure the shopper is told and the
/// basket stays an invitation. Completes or fails exactly once, on the main queue.
rx::SignalProducer<rx::Unit, KovaError> accept(std::int64_t cartId);

}  // namespace SharedBasketInvitation

}  // namespace kartova
