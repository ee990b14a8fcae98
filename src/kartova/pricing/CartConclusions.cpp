#include "kartova/pricing/CartConclusions.hpp"

#include <algorithm>

namespace kartova {

const std::vector<std::shared_ptr<ProductUnitConclusions>>& ProductConclusions::getValueAbles() const {
    if (!unitConclusions_) {
        std::vector<std::shared_ptr<ProductUnitConclusions>> list;
        list.reserve(productUnits.size());
        for (const auto& unit : productUnits) list.push_back(std::make_shared<ProductUnitConclusions>(unit));
        unitConclusions_ = std::move(list);
    }
    return *unitConclusions_;
}

double ProductConclusions::computeOriginalPrice() const {
    // Summed per unit so that two adjacent lines of one product both count.
    double sum = 0.0;
    for (const auto& unit : productUnits) sum += unit->originalPrice();
    return sum;
}

double ProductConclusions::computePrice() const {
    double sum = 0.0;
    for (const auto& unit : getValueAbles()) sum += unit->computePrice();
    return sum;
}

const std::string& ProductConclusions::productId() const {
    static const std::string empty;
    return productUnits.empty() ? empty : productUnits.front()->productId();
}

const std::vector<std::shared_ptr<ProductConclusions>>& CartConclusions::getValueAbles() const {
    if (!productConclusions_) {
        std::vector<std::shared_ptr<ProductConclusions>> groups;
        std::size_t start = 0;
        for (std::size_t i = 1; i <= productUnits.size(); ++i) {
            if (i == productUnits.size() || productUnits[i]->productId() != productUnits[start]->productId()) {
                groups.push_back(std::make_shared<ProductConclusions>(
                    std::vector<ProductUnitPtr>(productUnits.begin() + static_cast<std::ptrdiff_t>(start),
                                                productUnits.begin() + static_cast<std::ptrdiff_t>(i))));
                start = i;
            }
        }
        productConclusions_ = std::move(groups);
    }
    return *productConclusions_;
}

double CartConclusions::computeOriginalPrice() const {
    double sum = 0.0;
    for (const auto& product : getValueAbles()) sum += product->computeOriginalPrice();
    return sum;
}

double CartConclusions::computePrice() const {
    double sum = 0.0;
    for (const auto& product : getValueAbles()) sum += product->computePrice();
    return sum;
}

std::vector<PromotionConclusions> CartConclusions::getPromotionConclusions() const {
    std::vector<PromotionConclusions> list;
    for (const auto& promotion : promotions) list.emplace_back(promotion);
    return list;
}

std::vector<KovaPromotionPtr> CartConclusions::getAllPromotions() const {
    std::vector<KovaPromotionPtr> list;
    for (const auto& promotion : promotions) list.push_back(promotion->getModel());
    return list;
}

std::vector<KovaPromotionPtr> CartConclusions::getPromotions(const std::string& productId) const {
    std::vector<KovaPromotionPtr> list;
    auto add = [&](const KovaPromotionPtr& p) {
        if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    };
    for (const auto& unit : productUnits) {
        if (unit->productId() != productId) continue;
        for (const auto& p : unit->realization.getRealization) add(p);
        for (const auto& p : unit->realization.buyRealization) add(p);
    }
    return list;
}

}  // namespace kartova
