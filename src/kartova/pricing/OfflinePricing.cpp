#include "kartova/pricing/OfflinePricing.hpp"

#include "kartova/pricing/DeliveryCart.hpp"
#include "kartova/pricing/DiscountCalculator.hpp"

#include <algorithm>
#include <memory>
#include <utility>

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

std::vector<DatedPromotion> distinctPromotions(const std::vector<DatedPromotion>& byPriority) {
    std::vector<DatedPromotion> distinct;
    for (const auto& promotion : byPriority) {
        const bool repeated = std::any_of(distinct.begin(), distinct.end(), [&](const DatedPromotion& kept) {
            return KovaPromotionTermsEqual{}(kept.unit, promotion.unit);
        });
        if (!repeated) distinct.push_back(promotion);
    }
    return distinct;
}

std::vector<KovaPromotionPtr> promotionsInForce(const std::vector<DatedPromotion>& promotions, double at) {
    std::vector<KovaPromotionPtr> units;
    for (const auto& promotion : promotions) {
        // A date of 0 means the promotion has none.
        const bool started = promotion.startDate <= 0 || promotion.startDate <= at;
        const bool ended = promotion.endDate > 0 && at > promotion.endDate;
        if (started && !ended) units.push_back(promotion.unit);
    }
    return units;
}

void CartPromotions::add(const std::vector<KovaPromotionPtr>& productPromotions) {
    for (const auto& unit : productPromotions) {
        if (seen_.insert(unit).second) promotions_.push_back(unit);
    }
}

}  // namespace kartova
