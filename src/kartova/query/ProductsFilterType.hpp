#pragma once

#include "objectdb/Predicate.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// One filter of a product query.
struct ProductsFilterType {
    enum class Kind {
        productAttribute,  // text: attribute value id, text2: id of the filter it was picked in
        attribute,         // text: the id of a simple attribute, picked as a whole
        promotion,         // text: promotion id
        promotionName,     // text: promotion description
        brand,             // text
        rating,            // low, high
        inRange,           // text; adds no condition
        search,            // text, ignoreDiacritics
        barcode,           // text; adds no condition
        price,             // low, high
        age,               // age
        promotions,
        specialPromotion,
        favorite,
        available,
    };

    Kind kind = Kind::available;
    std::string text;
    std::string text2;
    double low = 0;
    double high = 0;
    bool ignoreDiacritics = false;
    std::int64_t age = 0;

    static ProductsFilterType productAttribute(std::string value, std::string filterId) {
        return {Kind::productAttribute, std::move(value), std::move(filterId)};
    }
    static ProductsFilterType attribute(std::string value) { return {Kind::attribute, std::move(value)}; }
    static ProductsFilterType promotion(std::string id) { return {Kind::promotion, std::move(id)}; }
    static ProductsFilterType promotionName(std::string name) { return {Kind::promotionName, std::move(name)}; }
    static ProductsFilterType brand(std::string name) { return {Kind::brand, std::move(name)}; }
    static ProductsFilterType rating(double low, double high) { return {Kind::rating, {}, {}, low, high}; }
    static ProductsFilterType inRange(std::string value) { return {Kind::inRange, std::move(value)}; }
    static ProductsFilterType search(std::string text, bool ignoreDiacritics) {
        return {Kind::search, std::move(text), {}, 0, 0, ignoreDiacritics};
    }
    static ProductsFilterType barcode(std::string code) { return {Kind::barcode, std::move(code)}; }
    static ProductsFilterType price(double low, double high) { return {Kind::price, {}, {}, low, high}; }
    static ProductsFilterType ageLimit(std::int64_t limit) { return {Kind::age, {}, {}, 0, 0, false, limit}; }
    static ProductsFilterType plain(Kind kind) { return {kind}; }

    /// The same filter: values compared for the value kinds; a rating, search, price or age
    /// filter equals any other of its kind; no two barcode filters are equal.
    bool operator==(const ProductsFilterType& other) const;

    /// The conditions of the filters as one predicate over Product: the values of one group
    /// are alternatives, groups and the other filters must all hold. `filterOnlyShelf` also
    /// restricts it to the products of the shelf the filtering began on.
    static db::Predicate buildProductPredicate(std::vector<ProductsFilterType> queries, bool filterOnlyShelf);
    /// The grouped values by group key; drops one `promotions` filter per promotion value.
    static std::map<std::string, std::vector<std::string>> getGroupedValues(std::vector<ProductsFilterType>& queries);

    /// The search words of a text, lower-cased, in order.
    static std::vector<std::string> splitToWords(std::string_view text);
    /// The search condition of a text; none when the text holds no search word.
    static std::optional<db::Predicate> buildPredicateForSearch(std::string_view text, bool ignoreDiacritics);
};

}  // namespace kartova
