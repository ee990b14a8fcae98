#pragma once

#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"
#include "kartova/pricing/KovaPromotion.hpp"

#include <optional>
#include <vector>

namespace kartova {

/// The offline engine from plain inputs, with no catalogue and no I/O (what a backend answering
/// "carts/price" can reuse). With `deliveryLevels` the cart carries the delivery item when the
/// list is not empty.
KovaCartPrice priceOffline(std::vector<KovaCartProductPtr> lines, std::vector<KovaPromotionPtr> promotions,
                           const std::optional<std::vector<DeliveryLevel>>& deliveryLevels = std::nullopt);

}  // namespace kartova
