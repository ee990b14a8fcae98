#include "kartova/pricing/DiscountCalculator.hpp"

#include <algorithm>

namespace kartova {

void DiscountCalculator::sort(std::vector<KovaCartProductPtr>&) {
    // Lines are priced in the cart's order; nothing is reordered.
}

void DiscountCalculator::sort(std::vector<KovaPromotionPtr>&) {
    // Promotions run in the cart's order; nothing is reordered.
}

std::shared_ptr<CartConclusions> DiscountCalculator::greedyAccountant() const {
    std::vector<KovaPromotionPtr> promotions = model_->getPromotions();
    std::vector<KovaCartProductPtr> products = model_->getProducts();
    sort(promotions);
    sort(products);

    std::vector<ProductUnitPtr> units;
    std::size_t total = 0;
    for (const auto& line : products) {
        if (line) total += static_cast<std::size_t>(std::max<std::int64_t>(0, line->getQuantity()));
    }
    units.reserve(total);
    for (const auto& line : products) {
        if (!line) continue;
        // A negative quantity counts as none.
        for (std::int64_t i = 0; i < line->getQuantity(); ++i) units.push_back(std::make_shared<ProductUnit>(line));
    }

    std::vector<CartPromotionPtr> passes;
    passes.reserve(promotions.size());
    for (const auto& promotion : promotions) {
        if (!promotion) continue;
        auto pass = std::make_shared<CartPromotion>(promotion);
        pass->applyDiscount(units);
        passes.push_back(std::move(pass));
    }
    return std::make_shared<CartConclusions>(std::move(units), std::move(passes));
}

}  // namespace kartova
