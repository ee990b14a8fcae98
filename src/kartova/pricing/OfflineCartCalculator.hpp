#pragma once

#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/pricing/DiscountCalculator.hpp"
#include "kartova/pricing/KovaCartCalculator.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kartova {

class Product;
class Promotion;
namespace db {
template <class T>
class Results;
}

/// Prices a basket on the device for every retailer of the catalogue: catalogue prices, the
/// products' promotions and the retailer's delivery levels, through the offline engine. One
/// calculation runs at a time; the promotion caches are dropped when the catalogue changes.
class OfflineCartCalculator : public KovaCartCalculator, public std::enable_shared_from_this<OfflineCartCalculator> {
public:
    OfflineCartCalculator() = default;

    /// Each start sends exactly one value (empty when the catalogue does not open or has no
    /// retailers) and completes, both on the main queue; the work runs on "calculate_queue".
    Producer compute(const std::vector<BasicCartProduct>& cartProducts) override;
    /// Records, for every catalogue retailer, the delivery levels of its method in the data
    /// layer's delivery table (none for a retailer without a method).
    void set(const std::map<std::int64_t, DeliveryMethods>& deliveryMethods) override;

    /// The whole calculation, synchronously on the calling thread; none when the catalogue
    /// does not open.
    std::optional<Prices> calculate(const std::vector<BasicCartProduct>& cartProducts);

    /// The engine over one retailer's cart: the first basket line of each product with an
    /// available variant, at its first variant's price, with the products' promotions.
    std::shared_ptr<DiscountCalculator> discountCalculator(const std::vector<BasicCartProduct>& cartProducts,
                                                           const db::Results<Product>& catalogProducts,
                                                           std::int64_t retailerId);
    /// The engine promotions of a product that are in force now, cached per product and retailer.
    std::vector<KovaPromotionPtr> promotions(const Product& product, std::int64_t retailerId);
    /// The engine promotion of a catalogue promotion; none for kinds the engine does not price
    /// or unreadable terms.
    static KovaPromotionPtr convertPromotion(Promotion& promotion);

    /// Delivery levels per retailer id (a copy).
    std::map<std::int64_t, std::vector<DeliveryLevel>> deliverySourcesMap() const;

private:
    struct CachedUnit {
        KovaPromotionPtr unit;
        double endDate = 0;
    };
    struct Cart {
        std::vector<KovaCartProductPtr> lines;
        std::vector<KovaPromotionPtr> promotions;
    };

    Cart buildCart(const std::vector<BasicCartProduct>& cartProducts, const db::Results<Product>& catalogProducts,
                   std::int64_t retailerId);
    // The product's catalogue promotions, read only when its units are not cached yet.
    using CataloguePromotions = std::function<std::optional<db::Results<Promotion>>()>;
    std::vector<KovaPromotionPtr> promotionsLocked(const std::string& productId, std::int64_t retailerId,
                                                   const CataloguePromotions& catalogPromotionsOf);
    std::shared_ptr<DiscountCalculator> calculatorFor(Cart cart, std::int64_t retailerId) const;
    void dropStaleCachesLocked();

    // Guards the maps; a calculation holds it from start to end.
    mutable std::recursive_mutex mutex_;
    std::map<std::int64_t, std::vector<DeliveryLevel>> deliverySourcesMap_;
    std::unordered_map<std::string, CachedUnit> promoToUniversalMap_;
    std::unordered_map<std::string, std::vector<CachedUnit>> productToPromotionMap_;
    std::uint64_t cachedGeneration_ = 0;
    bool cachesStamped_ = false;
};

}  // namespace kartova
