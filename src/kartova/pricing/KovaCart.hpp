#pragma once

#include "kartova/carts/BasicCartProduct.hpp"
#include "kartova/pricing/KovaPromotion.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// A priced line of an offline engine cart; the engine splits it into units. The quantity
/// counts sale steps, as the basket does; the price is the shelf price, per piece or, for a
/// product sold by weight or volume, per kilogram (litre, pound). One unit costs the price
/// times the sale step: 0.1 kg of a 27.37 a kilogram fish costs 2.737.
class KovaCartProduct {
public:
    virtual ~KovaCartProduct() = default;
    virtual const std::string& getProductId() const;
    virtual std::int64_t getQuantity() const { return 0; }
    virtual double getPricePerUnit() const { return 0.0; }
    /// How much of the product one unit is; 1 for a piece.
    virtual double getSaleStep() const { return 1.0; }
};

class SimpleCartProduct : public KovaCartProduct {
public:
    SimpleCartProduct(std::string productId, std::int64_t quantity, double pricePerUnit, double saleStep = 1.0)
        : productId(std::move(productId)), quantity(quantity), pricePerUnit(pricePerUnit), saleStep(saleStep) {}

    const std::string& getProductId() const override { return productId; }
    std::int64_t getQuantity() const override { return quantity; }
    double getPricePerUnit() const override { return pricePerUnit; }
    double getSaleStep() const override { return saleStep; }

    std::string productId;
    std::int64_t quantity;
    double pricePerUnit;
    double saleStep;
};

using KovaCartProductPtr = std::shared_ptr<const KovaCartProduct>;

/// A cart of the offline engine: priced lines and the promotions to run over them, in order.
class KovaCart {
public:
    virtual ~KovaCart() = default;
    virtual const std::vector<KovaCartProductPtr>& getProducts() const;
    virtual const std::vector<KovaPromotionPtr>& getPromotions() const;
    /// The cart's promotion with that id, if any.
    KovaPromotionPtr getPromotion(const std::string& promoId) const;
};

class BasicCart : public KovaCart {
public:
    BasicCart(std::vector<KovaCartProductPtr> products, std::vector<KovaPromotionPtr> promotions)
        : products(std::move(products)), promotions(std::move(promotions)) {}

    const std::vector<KovaCartProductPtr>& getProducts() const override { return products; }
    const std::vector<KovaPromotionPtr>& getPromotions() const override { return promotions; }

    std::vector<KovaCartProductPtr> products;
    std::vector<KovaPromotionPtr> promotions;
};

/// Same shape as BasicCart; kept for callers that build carts by hand.
class SimpleCart : public BasicCart {
public:
    using BasicCart::BasicCart;
};

}  // namespace kartova
