#include "kartova/pricing/OfflinePricing.hpp"

#include "kartova/pricing/DeliveryCart.hpp"
#include "kartova/pricing/DiscountCalculator.hpp"

namespace kartova {

KovaCartPrice priceOffline(std::vector<KovaCartProductPtr> lines, std::vector<KovaPromotionPtr> promotions,
                           const std::optional<std::vector<DeliveryLevel>>& deliveryLevels) {
    std::shared_ptr<const KovaCart> cart;
    if (deliveryLevels) {
        cart = std::make_shared<DeliveryCart>(std::move(lines), std::move(promotions), *deliveryLevels);
    } else {
        cart = std::make_shared<BasicCart>(std::move(lines), std::move(promotions));
    }
    return KovaCartPrice::fromConclusions(*DiscountCalculator(cart).greedyAccountant());
}

}  // namespace kartova
