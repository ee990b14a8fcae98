#pragma once

#include "kartova/pricing/CartConclusions.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"

#include <cstdint>
#include <map>
#include <memory>

namespace kartova {

/// The offline engine's results of one calculation, one per retailer id.
class CartCalculatorResult {
public:
    using Results = std::map<std::int64_t, std::shared_ptr<CartConclusions>>;

    explicit CartCalculatorResult(Results result) : result(std::move(result)) {}

    const Results& getResults() const { return result; }
    /// The result when there is exactly one retailer.
    std::shared_ptr<CartConclusions> getSingleResult() const {
        return result.size() == 1 ? result.begin()->second : nullptr;
    }
    /// One price summary per retailer id.
    KovaCartPrices getPricesResult() const {
        KovaCartPrices prices;
        for (const auto& [retailerId, conclusions] : result) {
            if (conclusions) prices[retailerId] = KovaCartPrice::fromConclusions(*conclusions);
        }
        return prices;
    }

    Results result;
};

}  // namespace kartova
