#include "kartova/pricing/ProductOffersAnalizator.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Value.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace kartova {

namespace {

// The ones of `ids` in the promotion's buy range. Each id's variant is looked up and its own
// few promotions read: the promotion's range (thousands of variants on a large catalogue, a
// list that grows with it) is never walked.
std::set<std::string> inBuyRange(const Promotion& promotion, const std::vector<std::string>& ids) {
    std::set<std::string> found;
    if (ids.empty() || promotion.isNull() || promotion.isInvalidated() || !promotion.isManaged()) return found;
    auto* database = promotion.database();
    if (!database) return found;
    std::vector<std::string> variantIds;
    std::vector<std::int64_t> variantRows;
    for (const auto& id : ids) {
        const auto variant = database->object<ProductVariant>(db::Value(id));
        if (!variant) continue;
        variantIds.push_back(id);
        variantRows.push_back(db::rowIdOf(*variant));
    }
    if (variantRows.empty()) return found;
    const auto wanted = db::rowIdOf(promotion);
    const auto promotions = db::listRowIds(*database, ProductVariant::schema().className(), variantRows,
                                           "productVariantInventoryPromotions");
    for (std::size_t i = 0; i < variantIds.size() && i < promotions.size(); ++i) {
        if (std::find(promotions[i].begin(), promotions[i].end(), wanted) != promotions[i].end()) {
            found.insert(variantIds[i]);
        }
    }
    return found;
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
    // A product's first line in the basket's order counts for it.
    std::vector<std::string> ids;
    std::vector<std::int64_t> quantities;
    std::set<std::string> seen;
    for (const auto& line : cart.products().filter("deleted == false").sorted("order")) {
        const auto id = line.productId();
        if (!seen.insert(id).second || line.isInvalidated()) continue;
        ids.push_back(id);
        quantities.push_back(line.quantity());
    }
    const auto range = inBuyRange(promotion, ids);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (range.contains(ids[i])) sum = checkedAdd(sum, std::max<std::int64_t>(0, quantities[i]));
    }
    return sum;
}

std::int64_t ProductOffersAnalizator::commonProducts(
    const std::optional<std::vector<CheckoutProduct>>& checkoutProducts, const Promotion& promotion) {
    if (!checkoutProducts) return 0;
    std::vector<std::string> ids;
    for (const auto& product : *checkoutProducts) {
        if (!product.isProblematic) ids.push_back(product.productID);
    }
    const auto range = inBuyRange(promotion, ids);
    std::int64_t sum = 0;
    for (const auto& product : *checkoutProducts) {
        if (product.isProblematic || !range.contains(product.productID)) continue;
        sum = checkedAdd(sum, std::max<std::int64_t>(0, product.orderedCount));
    }
    return sum;
}

}  // namespace kartova
