#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// An offline engine promotion: the engine only asks these questions, so a new promotion kind
/// is a new subclass. Equality and hashing compare the terms, never `promoId`.
class KovaPromotion {
public:
    /// What a discount does to a unit's current price p with value v.
    enum class DiscountType : int {
        fixedPrice = 0,  // p becomes v
        percent = 1,     // p becomes p * (1 - v), v a fraction of 1
        simple = 2,      // p becomes p - v
    };
    static std::optional<DiscountType> discountTypeFromRaw(int rawValue);

    /// The engine's rule switches; every promotion answers true (the standard behaviour).
    enum class PromotionRule : int {
        buyCountsApart = 0,
        buySelectionChoice = 1,
        keepShortBuyCandidates = 2,
        keepShortGetCandidates = 3,
        takeLastBuyUnits = 4,
        takeLastGetUnits = 5,
        allowFurtherDiscounts = 6,
    };

    explicit KovaPromotion(std::string promoId = {}) : promoId(std::move(promoId)) {}
    virtual ~KovaPromotion() = default;

    virtual bool isApplyRule(PromotionRule) const { return true; }
    virtual const std::vector<std::string>& getBuyRange() const;
    virtual const std::vector<std::string>& getGetRange() const;
    virtual DiscountType getDiscountType() const { return DiscountType::simple; }
    virtual double getMinPurchase() const { return 0.0; }
    virtual double getDiscountValue() const { return 0.0; }
    virtual std::int64_t getBuyUnitsNeeded() const { return 0; }
    virtual std::int64_t getUnitsNeeded() const { return 0; }
    virtual std::int64_t getRealizationsLimit() const { return 0; }
    /// True when the discount value is a shelf price (per kilogram for a weighed product), which
    /// a unit pays for its sale step; false when it is an amount for the unit or its group.
    virtual bool isPricePerMeasure() const { return false; }

    /// Hash over the terms equality compares, so equal promotions hash alike.
    std::size_t hashValue() const;

    /// False for terms the engine cannot price soundly: negative or overflowing unit counts, a
    /// realisation of no units, a discount value that is not finite, a negative fixed price or
    /// amount off, or a percentage outside 0-100 %. Such a promotion is skipped.
    bool hasSoundTerms() const;

    std::string promoId;
};

/// Compares discount type, discount value, buy units, get range, buy range, units needed.
bool operator==(const KovaPromotion& a, const KovaPromotion& b);

using KovaPromotionPtr = std::shared_ptr<const KovaPromotion>;

/// Hash and equality of shared promotions by their terms (for sets and duplicate removal).
struct KovaPromotionTermsHash {
    std::size_t operator()(const KovaPromotionPtr& p) const { return p ? p->hashValue() : 0; }
};
struct KovaPromotionTermsEqual {
    bool operator()(const KovaPromotionPtr& a, const KovaPromotionPtr& b) const {
        return a && b ? *a == *b : a == b;
    }
};

/// A promotion working on the units of a list of product ids.
class AbstractPromotion : public KovaPromotion {
public:
    AbstractPromotion(std::vector<std::string> buyRange, std::string promoId)
        : KovaPromotion(std::move(promoId)), buyRange(std::move(buyRange)) {}

    const std::vector<std::string>& getBuyRange() const override { return buyRange; }
    std::int64_t getRealizationsLimit() const override { return std::numeric_limits<std::int64_t>::max(); }

    std::vector<std::string> buyRange;
};

/// `buy` units together for `price`: each unit of a complete group costs price / buy.
class BuyXForYPromotion : public AbstractPromotion {
public:
    BuyXForYPromotion(std::vector<std::string> range, std::int64_t buy, double price, std::string promoId = {})
        : AbstractPromotion(std::move(range), std::move(promoId)), buy(buy), price(price) {}

    DiscountType getDiscountType() const override { return DiscountType::fixedPrice; }
    double getDiscountValue() const override { return price / static_cast<double>(buy); }
    std::int64_t getUnitsNeeded() const override { return buy; }

    std::int64_t buy;
    double price;
};

/// Buy `buy` units, get `get` more free.
class BuyXGetYPromotion : public AbstractPromotion {
public:
    BuyXGetYPromotion(std::vector<std::string> range, std::int64_t buy, std::int64_t get, std::string promoId = {})
        : AbstractPromotion(std::move(range), std::move(promoId)), buy(buy), get(get) {}

    DiscountType getDiscountType() const override { return DiscountType::fixedPrice; }
    std::int64_t getBuyUnitsNeeded() const override { return buy; }
    std::int64_t getUnitsNeeded() const override { return get; }

    std::int64_t buy;
    std::int64_t get;
};

/// Buy `buy` units, get `get` more at `discount` (a fraction of 1) off.
class BuyXGetYWithZDiscountOff : public AbstractPromotion {
public:
    BuyXGetYWithZDiscountOff(std::vector<std::string> range, std::int64_t buy, std::int64_t get, double discount,
                             std::string promoId = {})
        : AbstractPromotion(std::move(range), std::move(promoId)), buy(buy), get(get), discount(discount) {}

    DiscountType getDiscountType() const override { return DiscountType::percent; }
    double getDiscountValue() const override { return discount; }
    std::int64_t getBuyUnitsNeeded() const override { return buy; }
    std::int64_t getUnitsNeeded() const override { return get; }

    std::int64_t buy;
    std::int64_t get;
    double discount;
};

/// Buy `buy` units, get `get` more at `percent` (a fraction of 1) off.
class BuyXGetYWithZPercentOffPromotion : public AbstractPromotion {
public:
    BuyXGetYWithZPercentOffPromotion(std::vector<std::string> range, std::int64_t buy, std::int64_t get,
                                     double percent, std::string promoId = {})
        : AbstractPromotion(std::move(range), std::move(promoId)), buy(buy), get(get), percent(percent) {}

    DiscountType getDiscountType() const override { return DiscountType::percent; }
    double getDiscountValue() const override { return percent; }
    std::int64_t getBuyUnitsNeeded() const override { return buy; }
    std::int64_t getUnitsNeeded() const override { return get; }

    std::int64_t buy;
    std::int64_t get;
    double percent;
};

/// Every unit of the range at `newPrice`.
class NewPricePromotion : public AbstractPromotion {
public:
    NewPricePromotion(std::vector<std::string> range, double newPrice, std::string promoId = {})
        : AbstractPromotion(std::move(range), std::move(promoId)), newPrice(newPrice) {}

    DiscountType getDiscountType() const override { return DiscountType::fixedPrice; }
    double getDiscountValue() const override { return newPrice; }
    std::int64_t getUnitsNeeded() const override { return 1; }
    bool isPricePerMeasure() const override { return true; }

    double newPrice;
};

}  // namespace kartova
