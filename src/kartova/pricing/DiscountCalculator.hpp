#pragma once

#include "kartova/pricing/CartConclusions.hpp"
#include "kartova/pricing/KovaCart.hpp"

#include <memory>
#include <vector>

namespace kartova {

/// The offline promotion engine: expands a cart's lines into units and lets every promotion,
/// in the cart's order, take every realisation it can. Pure: no I/O, no shared state, so a
/// server can price with it too.
class DiscountCalculator {
public:
    explicit DiscountCalculator(std::shared_ptr<const KovaCart> cart) : model_(std::move(cart)) {}

    /// Runs the engine once from fresh units.
    std::shared_ptr<CartConclusions> greedyAccountant() const;

    /// Keep the cart's order of distinct lines and of distinct promotions.
    static void sort(std::vector<KovaCartProductPtr>& products);
    static void sort(std::vector<KovaPromotionPtr>& promotions);

    const std::shared_ptr<const KovaCart>& getModel() const { return model_; }

private:
    std::shared_ptr<const KovaCart> model_;
};

}  // namespace kartova
