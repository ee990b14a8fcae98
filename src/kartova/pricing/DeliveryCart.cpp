#include "kartova/pricing/DeliveryCart.hpp"

namespace kartova {

const std::string DeliveryCart::deliveryItemId;

const std::vector<std::string>& DeliveryPromotion::getBuyRange() const {
    static const std::vector<std::string> range{DeliveryCart::deliveryItemId};
    return range;
}

DeliveryCart::DeliveryCart(std::vector<KovaCartProductPtr> products, std::vector<KovaPromotionPtr> promotions,
                           const std::vector<DeliveryLevel>& deliveryLevels)
    : products(std::move(products)), promotions(std::move(promotions)) {
    if (deliveryLevels.empty()) return;
    this->products.push_back(std::make_shared<SimpleCartProduct>(deliveryItemId, 1, deliveryLevels.front().deliveryCost));
    for (std::size_t i = 1; i < deliveryLevels.size(); ++i) {
        this->promotions.push_back(std::make_shared<DeliveryPromotion>(deliveryLevels[i], deliveryLevels[i - 1]));
    }
}

}  // namespace kartova
