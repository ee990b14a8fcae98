#pragma once

#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/KovaPromotion.hpp"

#include <vector>

namespace kartova {

/// Lowers the delivery item to its level's fee once the basket reaches the level. The cart
/// total still holds the previous level's fee when it is checked, hence the minimum purchase.
class DeliveryPromotion : public KovaPromotion {
public:
    DeliveryPromotion(DeliveryLevel currentLevel, DeliveryLevel previousLevel)
        : KovaPromotion(std::string()), currentLevel(currentLevel), previousLevel(previousLevel) {}

    const std::vector<std::string>& getBuyRange() const override;
    DiscountType getDiscountType() const override { return DiscountType::fixedPrice; }
    double getDiscountValue() const override { return currentLevel.deliveryCost; }
    std::int64_t getUnitsNeeded() const override { return 1; }
    std::int64_t getRealizationsLimit() const override { return 1; }
    double getMinPurchase() const override { return currentLevel.minimumPrice + previousLevel.deliveryCost; }

    DeliveryLevel currentLevel;
    DeliveryLevel previousLevel;
};

/// A cart with a delivery item (priced at the first level's fee) after its lines, and one
/// delivery promotion per further level after its promotions.
class DeliveryCart : public KovaCart {
public:
    /// The delivery item's product id.
    static const std::string deliveryItemId;

    DeliveryCart(std::vector<KovaCartProductPtr> products, std::vector<KovaPromotionPtr> promotions,
                 const std::vector<DeliveryLevel>& deliveryLevels);

    const std::vector<KovaCartProductPtr>& getProducts() const override { return products; }
    const std::vector<KovaPromotionPtr>& getPromotions() const override { return promotions; }

    std::vector<KovaCartProductPtr> products;
    std::vector<KovaPromotionPtr> promotions;
};

}  // namespace kartova
