#pragma once

#include "kartova/pricing/ProductUnit.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// A result of an offline engine run that answers its money questions.
class PriceConclusion {
public:
    virtual ~PriceConclusion() = default;
    virtual double computeOriginalPrice() const { return 0.0; }
    virtual double computePrice() const { return 0.0; }
    virtual double computeDiscount() const { return computeOriginalPrice() - computePrice(); }
    virtual bool allowToPurchase() const { return true; }
};

/// One unit's result: its price after the promotions.
class ProductUnitConclusions : public PriceConclusion {
public:
    explicit ProductUnitConclusions(ProductUnitPtr unit) : productUnit(std::move(unit)) {}

    double computeOriginalPrice() const override { return productUnit->originalPrice(); }
    double computePrice() const override { return productUnit->currentPrice; }

    ProductUnitPtr productUnit;
};

/// The units of one product (one cart line, as units are made line by line).
class ProductConclusions : public PriceConclusion {
public:
    explicit ProductConclusions(std::vector<ProductUnitPtr> units) : productUnits(std::move(units)) {}

    /// One unit conclusion per unit, built on the first call and kept.
    const std::vector<std::shared_ptr<ProductUnitConclusions>>& getValueAbles() const;
    /// The line prices of its units (price per unit times sale step times quantity for one line).
    double computeOriginalPrice() const override;
    double computePrice() const override;
    const std::string& productId() const;

    std::vector<ProductUnitPtr> productUnits;

private:
    mutable std::optional<std::vector<std::shared_ptr<ProductUnitConclusions>>> unitConclusions_;
};

/// One promotion's pass, for callers that want a per-promotion breakdown.
class PromotionConclusions {
public:
    explicit PromotionConclusions(CartPromotionPtr promotion) : promotion(std::move(promotion)) {}
    CartPromotionPtr promotion;
};

/// The result of one offline engine run: every unit and every promotion pass.
class CartConclusions : public PriceConclusion {
public:
    CartConclusions(std::vector<ProductUnitPtr> units, std::vector<CartPromotionPtr> promotions)
        : productUnits(std::move(units)), promotions(std::move(promotions)) {}

    /// One conclusion per run of consecutive units of one product id; built once and kept.
    const std::vector<std::shared_ptr<ProductConclusions>>& getValueAbles() const;
    double computeOriginalPrice() const override;
    double computePrice() const override;

    /// One per promotion pass, in the order they ran.
    std::vector<PromotionConclusions> getPromotionConclusions() const;
    std::vector<KovaPromotionPtr> getAllPromotions() const;
    /// The promotions that touched the units of a product.
    std::vector<KovaPromotionPtr> getPromotions(const std::string& productId) const;
    /// The offline engine knows no tax.
    double getLowTax() const { return 0.0; }
    double getHightTax() const { return 0.0; }
    double getTax() const { return 0.0; }

    std::vector<ProductUnitPtr> productUnits;
    std::vector<CartPromotionPtr> promotions;

private:
    mutable std::optional<std::vector<std::shared_ptr<ProductConclusions>>> productConclusions_;
};

}  // namespace kartova
