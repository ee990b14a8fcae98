#include "kartova/query/ProductsFilterType.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include <algorithm>
#include <charconv>

namespace kartova {

namespace {

using FilterKind = ProductsFilterType::Kind;

// The group of every simple attribute picked.
constexpr const char* kSimpleAttributesGroup = "attributes_group";

// The productId of each of the user's products marked favourite, in stored order.
std::vector<std::string> favoriteProductsIds() {
    std::vector<std::string> ids;
    const auto database = Manager::getLocalDB();
    if (!database) return ids;
    for (const auto& info :
         database->objects<UserRelatedInfo>().filter("favorite != nil AND favorite.isFavorite == true")) {
        ids.push_back(info.productId());
    }
    return ids;
}

// Decimal digits with an optional leading sign; nothing else, and it must fit.
std::optional<std::int64_t> integerValue(const std::string& text) {
    std::string_view digits(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::string number = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

}  // namespace

bool ProductsFilterType::operator==(const ProductsFilterType& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case FilterKind::productAttribute: return text == other.text && text2 == other.text2;
        case FilterKind::attribute:
        case FilterKind::promotion:
        case FilterKind::promotionName:
        case FilterKind::brand:
        case FilterKind::inRange: return text == other.text;
        case FilterKind::barcode: return false;
        default: return true;
    }
}

std::map<std::string, std::vector<std::string>> ProductsFilterType::getGroupedValues(
    std::vector<ProductsFilterType>& queries) {
    std::map<std::string, std::vector<std::string>> groups;
    const auto entry = queries;
    for (const auto& filter : entry) {
        switch (filter.kind) {
            case FilterKind::productAttribute: groups["attributes_" + filter.text2].push_back(filter.text); break;
            case FilterKind::attribute: groups[kSimpleAttributesGroup].push_back(filter.text); break;
            case FilterKind::promotion: groups["promotion"].push_back(filter.text); break;
            case FilterKind::promotionName: groups["namePromotion"].push_back(filter.text); break;
            case FilterKind::brand: groups["brand"].push_back(filter.text); break;
            default: continue;
        }
        if (filter.kind == FilterKind::promotion || filter.kind == FilterKind::promotionName) {
            const auto general = std::find_if(queries.begin(), queries.end(),
                                              [](const ProductsFilterType& f) { return f.kind == FilterKind::promotions; });
            if (general != queries.end()) queries.erase(general);
        }
    }
    return groups;
}

db::Predicate ProductsFilterType::buildProductPredicate(std::vector<ProductsFilterType> queries, bool filterOnlyShelf) {
    std::vector<db::Predicate> conditions;
    std::map<std::string, std::vector<db::Predicate>> alternatives;

    for (const auto& [key, values] : getGroupedValues(queries)) {
        if (key == kSimpleAttributesGroup) {
            // A simple attribute is picked as a whole: its value is the attribute's own id, so it
            // selects the products carrying any value of that attribute.
            conditions.push_back(db::Predicate::format(
                "SUBQUERY(productAttributes, $attribute, $attribute.productAttribute.attributeId IN %@).@count > 0",
                values));
        } else if (key.starts_with("attributes_")) {
            std::vector<std::int64_t> ids;
            for (const auto& value : values) {
                if (const auto id = integerValue(value)) ids.push_back(*id);
            }
            conditions.push_back(db::Predicate::format("ANY productAttributes.productAttributeId IN %@", ids));
        } else if (key.starts_with("promotion")) {
            conditions.push_back(db::Predicate::format(
                "ANY productPromotions.promotionId IN %@ OR ANY productVariants.productVariantInventoryPromotions.promotionId IN %@",
                values, values));
        } else if (key.starts_with("namePromotion")) {
            conditions.push_back(db::Predicate::format(
                "ANY productPromotions.promotionDescription IN %@ OR ANY productVariants.productVariantInventoryPromotions.promotionDescription IN %@",
                values, values));
        } else if (key.starts_with("brand")) {
            conditions.push_back(db::Predicate::format("productBrand IN %@", values));
        }
    }

    for (const auto& filter : queries) {
        switch (filter.kind) {
            case FilterKind::rating:
                if (filter.low == filter.high) {
                    conditions.push_back(db::Predicate::format("productRate >= %f", filter.low));
                } else {
                    conditions.push_back(db::Predicate::format("productRate BETWEEN {%f, %f} ", filter.low, filter.high));
                }
                break;
            case FilterKind::price:
                conditions.push_back(db::Predicate::format("productSortPrice BETWEEN {%f, %f}", filter.low,
                                                           filter.low == filter.high ? filter.low + 0.99 : filter.high));
                break;
            case FilterKind::age:
                conditions.push_back(db::Predicate::format("productAgeRestriction <= %ld", filter.age));
                break;
            case FilterKind::search: {
                std::string text = filter.text;
                std::erase(text, '\\');
                if (auto predicate = buildPredicateForSearch(text, filter.ignoreDiacritics)) {
                    conditions.push_back(std::move(*predicate));
                }
                break;
            }
            case FilterKind::promotions:
                conditions.push_back(db::Predicate::format(kPromotedProductPredicate));
                break;
            case FilterKind::specialPromotion: {
                const auto types = PlatformSpecialPromoTypes();
                alternatives["specialPromotion"].push_back(db::Predicate::format(
                    "ANY productPromotions.promotionType IN %@ OR ANY productVariants.productVariantInventoryPromotions.promotionType IN %@",
                    types, types));
                break;
            }
            case FilterKind::favorite:
                conditions.push_back(db::Predicate::format("productId IN %@", favoriteProductsIds()));
                break;
            case FilterKind::available: conditions.push_back(db::Predicate::format(kAvailableProductPredicate)); break;
            default: break;
        }
    }

    if (filterOnlyShelf) {
        const auto ids = ProductManager::main().shelfProductsForFiltering();
        if (!ids.empty()) conditions.insert(conditions.begin(), db::Predicate::format("productId IN %@", ids));
    }

    auto result = db::Predicate::andPredicates(conditions);
    for (const auto& [name, group] : alternatives) {
        if (group.empty()) continue;
        result = db::Predicate::andPredicates({result, db::Predicate::orPredicates(group)});
    }
    return result;
}

}  // namespace kartova
