#include "kartova/pricing/ProductUnit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kartova {

namespace {

using Rule = KovaPromotion::PromotionRule;

void removeUnits(std::vector<ProductUnit*>& list, const std::vector<ProductUnit*>& taken) {
    if (taken.empty()) return;
    std::erase_if(list, [&](ProductUnit* unit) { return std::find(taken.begin(), taken.end(), unit) != taken.end(); });
}

}  // namespace

ProductUnit::ProductUnit(KovaCartProductPtr line) : model_(std::move(line)) {
    const double step = model_->getSaleStep();
    saleStep_ = std::isfinite(step) && step > 0.0 ? step : 1.0;
    currentPrice = originalPrice();
}

double ProductUnit::discountedPrice(double price, const KovaPromotion& promotion) const {
    // A new shelf price of 20 a kilogram makes a 0.1 kg unit cost 2.
    const double value = promotion.getDiscountValue() * (promotion.isPricePerMeasure() ? saleStep_ : 1.0);
    double result = price;
    switch (promotion.getDiscountType()) {
        case KovaPromotion::DiscountType::fixedPrice: result = value; break;
        case KovaPromotion::DiscountType::percent: result = price * (1.0 - value); break;
        case KovaPromotion::DiscountType::simple: result = price - value; break;
    }
    return result < 0.0 ? 0.0 : result;
}

void ProductUnit::applyDiscount(const KovaPromotionPtr& promotion) {
    const double old = currentPrice;
    currentPrice = discountedPrice(old, *promotion);
    discountHistogram[static_cast<std::size_t>(promotion->getDiscountType())] += old - currentPrice;
    realization.getRealization.push_back(promotion);
    if (!promotion->isApplyRule(Rule::allowFurtherDiscounts)) isBlocked = true;
}

void ProductUnit::applyBuyTerm(const KovaPromotionPtr& promotion) {
    realization.buyRealization.push_back(promotion);
    if (!promotion->isApplyRule(Rule::allowFurtherDiscounts)) isBlocked = true;
}

std::vector<ProductUnit*> CartPromotion::intersection(const std::vector<ProductUnitPtr>& units,
                                                      const std::vector<std::string>& ids) {
    std::vector<ProductUnit*> result;
    if (ids.empty()) return result;
    // Units of one line stand together: decide once per run of one line.
    const KovaCartProduct* lastLine = nullptr;
    bool lastMatch = false;
    for (const auto& unit : units) {
        if (unit->getModel().get() != lastLine) {
            lastLine = unit->getModel().get();
            const auto& id = unit->productId();
            lastMatch = std::find(ids.begin(), ids.end(), id) != ids.end();
        }
        if (lastMatch) result.push_back(unit.get());
    }
    return result;
}

std::vector<ProductUnit*> CartPromotion::getSelectedItemsRemovingByFlags(std::vector<ProductUnit*>& list,
                                                                         bool maximize, std::int64_t count) {
    if (list.empty() || count <= 0) return {};
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(list.size())));
    std::vector<ProductUnit*> taken;
    if (maximize) {
        taken.assign(list.end() - static_cast<std::ptrdiff_t>(n), list.end());
        list.erase(list.end() - static_cast<std::ptrdiff_t>(n), list.end());
    } else {
        taken.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return taken;
}

void CartPromotion::removeIfUnitsLessThen(std::vector<ProductUnit*>& list, bool maximizeFlag, std::int64_t count) {
    if (count < 1) return;
    std::stable_sort(list.begin(), list.end(),
                     [](const ProductUnit* a, const ProductUnit* b) { return a->currentPrice < b->currentPrice; });
    std::vector<ProductUnit*> kept;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = start + 1;
        while (end < list.size() && list[end]->productId() == list[start]->productId()) ++end;
        const std::size_t run = end - start;
        const std::size_t keep = run - run % static_cast<std::size_t>(count);
        const std::size_t from = maximizeFlag ? end - keep : start;
        kept.insert(kept.end(), list.begin() + static_cast<std::ptrdiff_t>(from),
                    list.begin() + static_cast<std::ptrdiff_t>(from + keep));
        start = end;
    }
    list = std::move(kept);
}

void CartPromotion::applyDiscount(const std::vector<ProductUnitPtr>& units) {
    applied_ = 0;
    const KovaPromotion& p = *model_;
    // Terms that would divide by zero, overflow or go negative price nothing.
    if (!p.hasSoundTerms()) return;
    std::int64_t buy = p.getBuyUnitsNeeded();
    const std::int64_t n = p.getUnitsNeeded();
    if (!p.isApplyRule(Rule::buyCountsApart)) buy -= n;
    if (buy < 0 || buy + n <= 0) return;

    std::vector<ProductUnit*> buyCandidates = intersection(units, p.getBuyRange());
    std::vector<ProductUnit*> getCandidates;
    std::int64_t realizations = 0;
    const bool sharedCandidates = p.getGetRange().empty();
    if (sharedCandidates) {
        getCandidates = buyCandidates;
        realizations = static_cast<std::int64_t>(buyCandidates.size()) / (n + buy);
    } else {
        getCandidates = intersection(units, p.getGetRange());
        const std::int64_t byBuy = buy > 0 ? static_cast<std::int64_t>(buyCandidates.size()) / buy
                                           : std::numeric_limits<std::int64_t>::max();
        const std::int64_t byGet = n > 0 ? static_cast<std::int64_t>(getCandidates.size()) / n
                                         : std::numeric_limits<std::int64_t>::max();
        realizations = std::min(byBuy, byGet);
    }
    realizations = std::min(realizations, p.getRealizationsLimit());

    const double minimum = p.getMinPurchase();
    if (minimum > 0.0) {
        double total = 0.0;
        for (const auto& unit : units) total += unit->currentPrice;
        const double covered = std::floor(total / minimum);
        if (!(covered >= 0.0)) {
            realizations = 0;  // not a number: no minimum can be told met
        } else if (covered < static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
            realizations = std::min(realizations, static_cast<std::int64_t>(covered));
        }
    }
    if (realizations <= 0) return;

    if (!p.isApplyRule(Rule::keepShortBuyCandidates)) {
        removeIfUnitsLessThen(buyCandidates, p.isApplyRule(Rule::takeLastBuyUnits), buy);
    }
    if (!p.isApplyRule(Rule::keepShortGetCandidates)) {
        removeIfUnitsLessThen(getCandidates, p.isApplyRule(Rule::takeLastGetUnits), n);
    }

    for (std::int64_t r = 0; r < realizations; ++r) {
        if (static_cast<std::int64_t>(buyCandidates.size()) < buy ||
            static_cast<std::int64_t>(getCandidates.size()) < n) {
            break;
        }
        auto buyUnits = getSelectedItemsRemovingByFlags(buyCandidates, p.isApplyRule(Rule::takeLastBuyUnits), buy);
        // A unit serves one role in one realisation: bought units are not also discounted.
        removeUnits(getCandidates, buyUnits);
        if (static_cast<std::int64_t>(getCandidates.size()) < n) break;
        auto getUnits = getSelectedItemsRemovingByFlags(getCandidates, p.isApplyRule(Rule::takeLastGetUnits), n);
        removeUnits(buyCandidates, getUnits);

        // The group is discounted only when that lowers its price.
        if (!getUnits.empty()) {
            double before = 0.0;
            double after = 0.0;
            for (const ProductUnit* unit : getUnits) {
                before += unit->currentPrice;
                after += unit->discountedPrice(unit->currentPrice, p);
            }
            if (!(after < before)) continue;
        }
        for (ProductUnit* unit : getUnits) unit->applyDiscount(model_);
        for (ProductUnit* unit : buyUnits) unit->applyBuyTerm(model_);
        ++applied_;
    }
}

}  // namespace kartova
