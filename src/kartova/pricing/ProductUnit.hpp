#pragma once

#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/KovaPromotion.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// What touched one object: the promotions that discounted it (`getRealization`) and those it
/// was counted toward as a bought, undiscounted item (`buyRealization`), in order.
template <class Element>
struct Realization {
    std::vector<Element> getRealization;
    std::vector<Element> buyRealization;

    bool hasRealize() const { return !getRealization.empty() || !buyRealization.empty(); }
};

/// One unit of a cart line with its price after the discounts applied so far.
class ProductUnit {
public:
    explicit ProductUnit(KovaCartProductPtr line);

    const KovaCartProductPtr& getModel() const { return model_; }
    const std::string& productId() const { return model_->getProductId(); }
    /// The unit's price before any discount: the line's price for its sale step (a step that is
    /// not a positive number counts as one piece).
    double originalPrice() const { return model_->getPricePerUnit() * saleStep_; }

    /// Applies the promotion's discount; the price never goes below 0.
    void applyDiscount(const KovaPromotionPtr& promotion);
    /// Records the unit as bought toward the promotion.
    void applyBuyTerm(const KovaPromotionPtr& promotion);
    /// The price a discount of the promotion would leave this unit at (not below 0).
    double discountedPrice(double price, const KovaPromotion& promotion) const;

    bool isBlocked = false;
    double currentPrice = 0.0;
    /// Price reduction per discount type (index = raw value of the type).
    std::array<double, 3> discountHistogram{0.0, 0.0, 0.0};
    Realization<KovaPromotionPtr> realization;

private:
    KovaCartProductPtr model_;
    double saleStep_ = 1.0;
};

using ProductUnitPtr = std::shared_ptr<ProductUnit>;

/// One promotion's pass over every unit of a cart: counts its realisations, picks the units of
/// each and applies the discount.
class CartPromotion {
public:
    explicit CartPromotion(KovaPromotionPtr promotion) : model_(std::move(promotion)) {}

    const KovaPromotionPtr& getModel() const { return model_; }

    /// Runs the pass over the cart's units, changing them in place.
    void applyDiscount(const std::vector<ProductUnitPtr>& units);
    /// How many realisations the last pass applied.
    std::int64_t appliedRealizations() const { return applied_; }

    /// The units, in order, whose product id is one of `ids`.
    static std::vector<ProductUnit*> intersection(const std::vector<ProductUnitPtr>& units,
                                                  const std::vector<std::string>& ids);
    /// Takes `count` units off the end (`maximize`) or the front of `list` and returns them in
    /// list order; empty for an empty list.
    static std::vector<ProductUnit*> getSelectedItemsRemovingByFlags(std::vector<ProductUnit*>& list, bool maximize,
                                                                     std::int64_t count);
    /// Sorts by current price (stable), then keeps from each run of one product id the largest
    /// whole multiple of `count` (its last units when `maximizeFlag`). A count below 1 leaves
    /// the list as it is.
    static void removeIfUnitsLessThen(std::vector<ProductUnit*>& list, bool maximizeFlag, std::int64_t count);

private:
    KovaPromotionPtr model_;
    std::int64_t applied_ = 0;
};

using CartPromotionPtr = std::shared_ptr<CartPromotion>;

}  // namespace kartova
