#pragma once

#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/pricing/DiscountCalculator.hpp"
#include "kartova/pricing/KovaCartCalculator.hpp"
#include "kartova/pricing/OfflinePricing.hpp"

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
class Database;
template <class T>
class Results;
}

/// Prices a basket on the device for every retailer of the catalogue: catalogue prices, the
/// products' promotions and the retailer's delivery levels, through the offline engine. One
/// calculation runs at a time; the promotion caches are dropped when the catalogue changes, the
/// products' prices read from it when its file is written. Each calculating thread keeps its
/// catalogue connection between calculations.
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
    struct Cart {
        std::vector<KovaCartProductPtr> lines;
        std::vector<KovaPromotionPtr> promotions;
    };
    // A catalogue product that can be priced: available, with a priced first variant.
    struct PricedRow {
        std::int64_t rowId = 0;
        std::string productId;
        double price = 0;  // per piece, or per kilogram (litre, pound) of a weighed product
        double saleStep = 1;  // what one counted basket unit is of the product
    };
    // What the catalogue file held when the priced rows were read.
    struct RowsStamp {
        std::string file;
        std::uint64_t fileChanges = 0;
        friend bool operator==(const RowsStamp&, const RowsStamp&) = default;
    };

    static std::vector<PricedRow> readPricedRows(db::Database& catalogue, const db::Results<Product>& products);
    // The priced rows of the basket's products in catalogue order, read only for products not
    // seen since the catalogue file last changed.
    std::vector<PricedRow> pricedRowsLocked(db::Database& catalogue, const std::vector<BasicCartProduct>& cartProducts);
    Cart buildCart(const std::vector<BasicCartProduct>& cartProducts, const std::vector<PricedRow>& rows,
                   db::Database& catalogue, std::int64_t retailerId);
    // The product's catalogue promotions, read only when its units are not cached yet.
    using CataloguePromotions = std::function<std::optional<db::Results<Promotion>>()>;
    std::vector<KovaPromotionPtr> promotionsLocked(const std::string& productId, std::int64_t retailerId, double at,
                                                   const CataloguePromotions& catalogPromotionsOf);
    std::shared_ptr<DiscountCalculator> calculatorFor(Cart cart, std::int64_t retailerId) const;
    void dropStaleCachesLocked();

    // Guards the maps; a calculation holds it from start to end.
    mutable std::recursive_mutex mutex_;
    std::map<std::int64_t, std::vector<DeliveryLevel>> deliverySourcesMap_;
    std::unordered_map<std::string, DatedPromotion> promoToUniversalMap_;
    std::unordered_map<std::string, std::vector<DatedPromotion>> productToPromotionMap_;
    std::uint64_t cachedGeneration_ = 0;
    bool cachesStamped_ = false;
    // Per product id: its priced row, or none when it is missing or cannot be priced.
    std::unordered_map<std::string, std::optional<PricedRow>> pricedRows_;
    std::optional<RowsStamp> rowsStamp_;
};

}  // namespace kartova
