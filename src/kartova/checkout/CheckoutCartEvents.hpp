#pragma once

#include "kartova/analytics/CartEvent.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// A product added to the order on one of the checkout's screens, told through the event
/// manager's add-to-cart subject with the first promotion of the product's first variant
/// (its type and id), as the shelf tells its adds. Nothing for a product the catalogue lacks.
void reportCheckoutAddToCartEvent(const std::string& productID, std::int64_t amountOfUnits,
                                  CartEvent::Location location, std::optional<CartEvent::Gesture> gesture);

}  // namespace kartova
