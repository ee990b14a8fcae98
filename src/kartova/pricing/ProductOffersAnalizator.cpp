#include "kartova/pricing/ProductOffersAnalizator.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include <algorithm>
#include <set>

namespace kartova {

namespace {

std::vector<std::string> variantIds(const Promotion& promotion) {
    if (promotion.isNull() || promotion.isInvalidated() || !promotion.isManaged()) return {};
    return promotion.getBuyRangeProducts();
}

std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

}  // namespace

std::int64_t ProductOffersAnalizator::resolveRealisationQuantity(Promotion& promotion) {
    promotion.parseAttributes();
    const auto type = promotion.getPromotionType();
    if (!type) return 1;
    switch (*type) {
        case PromotionCatalogType::buyXForY: return promotion.units();
        case PromotionCatalogType::buyXGetY:
        case PromotionCatalogType::buyXGetYWithZDiscountOff:
            return checkedAdd(promotion.buyUnits(), promotion.getUnits());
        case PromotionCatalogType::buyXGetYWithZPercentOff: return promotion.getUnits();
        default: return 1;
    }
}

std::int64_t ProductOffersAnalizator::resolveQuantity(Promotion& promotion, std::int64_t held) {
    const std::int64_t r = resolveRealisationQuantity(promotion);
    // Counts below 1 (bad promotion data or a negative quantity) leave nothing to complete.
    if (held <= 0 || r <= 0) return 0;
    const std::int64_t done = held / r;
    const std::int64_t started = held - done * r;
    if (promotion.promotionLimit() < done || started == 0) return 0;
    return r - started;
}

std::int64_t ProductOffersAnalizator::resolveQuantity(Promotion& promotion, const Cart& cart) {
    return resolveQuantity(promotion, commonProducts(cart, promotion));
}

std::int64_t ProductOffersAnalizator::resolveQuantity(
    Promotion& promotion, const std::optional<std::vector<CheckoutProduct>>& checkoutProducts) {
    return resolveQuantity(promotion, commonProducts(checkoutProducts, promotion));
}

std::int64_t ProductOffersAnalizator::commonProducts(const Cart& cart, const Promotion& promotion) {
    std::int64_t sum = 0;
    if (cart.isNull() || cart.isInvalidated()) return 0;
    const auto ids = variantIds(promotion);
    if (ids.empty()) return 0;
    const auto lines = cart.products().filter("deleted == false").sorted("order");
    for (const auto& id : ids) {
        const auto line = lines.filter("productId == %@", id).first();
        if (line && !line->isInvalidated()) sum = checkedAdd(sum, std::max<std::int64_t>(0, line->quantity()));
    }
    return sum;
}

std::int64_t ProductOffersAnalizator::commonProducts(
    const std::optional<std::vector<CheckoutProduct>>& checkoutProducts, const Promotion& promotion) {
    if (!checkoutProducts) return 0;
    const auto ids = variantIds(promotion);
    const std::set<std::string> range(ids.begin(), ids.end());
    std::int64_t sum = 0;
    for (const auto& product : *checkoutProducts) {
        if (product.isProblematic || !range.contains(product.productID)) continue;
        sum = checkedAdd(sum, std::max<std::int64_t>(0, product.orderedCount));
    }
    return sum;
}

}  // namespace kartova
