#include "kartova/pricing/KovaPromotion.hpp"

#include <cmath>
#include <functional>

namespace kartova {

namespace {

const std::vector<std::string>& emptyRange() {
    static const std::vector<std::string> empty;
    return empty;
}

void combine(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

void combineRange(std::size_t& seed, const std::vector<std::string>& range) {
    combine(seed, range.size());
    for (const auto& id : range) combine(seed, std::hash<std::string>{}(id));
}

}  // namespace

std::optional<KovaPromotion::DiscountType> KovaPromotion::discountTypeFromRaw(int rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<DiscountType>(rawValue);
}

const std::vector<std::string>& KovaPromotion::getBuyRange() const { return emptyRange(); }
const std::vector<std::string>& KovaPromotion::getGetRange() const { return emptyRange(); }

std::size_t KovaPromotion::hashValue() const {
    std::size_t seed = 0;
    const double value = getDiscountValue();
    // -0.0 == 0.0 and every NaN is unequal anyway; hash them alike so equal terms hash alike.
    combine(seed, value == 0.0 ? 0 : std::hash<double>{}(value));
    combine(seed, std::hash<std::int64_t>{}(getBuyUnitsNeeded()));
    combineRange(seed, getGetRange());
    combineRange(seed, getBuyRange());
    combine(seed, std::hash<std::int64_t>{}(getUnitsNeeded()));
    return seed;
}

bool KovaPromotion::hasSoundTerms() const {
    const std::int64_t buy = getBuyUnitsNeeded();
    const std::int64_t units = getUnitsNeeded();
    if (buy < 0 || units < 0) return false;
    if (buy > std::numeric_limits<std::int64_t>::max() - units) return false;
    if (buy + units == 0) return false;
    const double value = getDiscountValue();
    if (!std::isfinite(value)) return false;
    switch (getDiscountType()) {
        case DiscountType::fixedPrice: return value >= 0.0;
        case DiscountType::percent: return value >= 0.0 && value <= 1.0;
        case DiscountType::simple: return value >= 0.0;
    }
    return false;
}

bool operator==(const KovaPromotion& a, const KovaPromotion& b) {
    return a.getDiscountType() == b.getDiscountType() && a.getDiscountValue() == b.getDiscountValue() &&
           a.getBuyUnitsNeeded() == b.getBuyUnitsNeeded() && a.getGetRange() == b.getGetRange() &&
           a.getBuyRange() == b.getBuyRange() && a.getUnitsNeeded() == b.getUnitsNeeded();
}

}  // namespace kartova
