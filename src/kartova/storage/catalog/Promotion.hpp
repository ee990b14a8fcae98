#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class ProductVariant;

/// The promotion kinds stored in `promotionType`.
enum class PromotionCatalogType : std::int64_t {
    empty = 0,
    newPrice = 1,
    buyXForY = 2,
    buyXGetY = 3,
    buyXGetYWithZDiscountOff = 4,
    buyXGetYWithZPercentOff = 5,
    other = 6,
    coupon = 7,
    spendXGetYOff = 8,
    popupProduct = 9,
    boldPrice = 10,
};

/// The kind of a stored integer; none outside 0 to 10.
std::optional<PromotionCatalogType> promotionCatalogTypeFromRaw(std::int64_t rawValue);
/// The analytics form ("new_price", ...).
std::string_view promoTypeString(PromotionCatalogType type);

/// A catalogue promotion. Its kind-specific numbers travel as JSON in `promotionAttributes`
/// and are read into this handle's run-time fields by parseAttributes(); another handle on the
/// same row starts with them empty.
class Promotion : public db::Record<Promotion> {
public:
    using Record::Record;
    /// A new unmanaged promotion; both dates are the moment of creation.
    Promotion();
    static const db::ObjectSchema& schema();

    std::string promotionId() const { return get<std::string>("promotionId"); }
    std::string promotionDescription() const { return get<std::string>("promotionDescription"); }
    db::Date promotionStartDate() const { return get<db::Date>("promotionStartDate"); }
    db::Date promotionEndDate() const { return get<db::Date>("promotionEndDate"); }
    std::int64_t promotionLimit() const { return get<std::int64_t>("promotionLimit"); }
    std::string promotionAttributes() const { return get<std::string>("promotionAttributes"); }
    double promotionMinimumPurchase() const { return get<double>("promotionMinimumPurchase"); }
    std::string promotionIcon() const { return get<std::string>("promotionIcon"); }
    std::int64_t promotionPriority() const { return get<std::int64_t>("promotionPriority"); }
    std::int64_t promotionType() const { return get<std::int64_t>("promotionType"); }
    std::string promotionLink() const { return get<std::string>("promotionLink"); }
    bool multiPromotion() const { return get<bool>("multiPromotion"); }
    bool promotionIsLoyalty() const { return get<bool>("promotionIsLoyalty"); }
    bool promotionIsOnlyForLoyaltyUsers() const { return get<bool>("promotionIsOnlyForLoyaltyUsers"); }
    bool promotionIsPersonal() const { return get<bool>("promotionIsPersonal"); }
    bool promotionIsCoupon() const { return get<bool>("promotionIsCoupon"); }

    /// The variants whose selected-store promotions include this one.
    db::Results<ProductVariant> promotionProductVariants() const;

    // Run-time fields, empty or 0 until parseAttributes() fills them.
    std::int64_t buyUnits() const { return fields().buyUnits; }
    std::int64_t getUnits() const { return fields().getUnits; }
    const std::string& newPrice() const { return fields().newPrice; }
    std::int64_t units() const { return fields().units; }
    std::int64_t discount() const { return fields().discount; }
    std::int64_t messageType() const { return fields().messageType; }
    std::int64_t unitsTotal() const { return fields().unitsTotal; }
    const std::string& getPrice() const { return fields().getPrice; }
    const std::string& promotedProduct() const { return fields().promotedProduct; }

    /// Reads the run-time fields from `promotionAttributes` (nothing for kind 0 or below).
    void parseAttributes();
    /// The `productVariantId` of every variant carrying this promotion.
    std::vector<std::string> getBuyRangeProducts() const;
    /// The kind of `promotionType`; none outside 0 to 10.
    std::optional<PromotionCatalogType> getPromotionType() const;

private:
    struct Fields {
        std::int64_t buyUnits = 0;
        std::int64_t getUnits = 0;
        std::string newPrice;
        std::int64_t units = 0;
        std::int64_t discount = 0;
        std::int64_t messageType = 0;
        std::int64_t unitsTotal = 0;
        std::string getPrice;
        std::string promotedProduct;
    };
    const Fields& fields() const;
    // Shared by copies of this handle made after the first parse.
    std::shared_ptr<Fields> fields_;
};

}  // namespace kartova
