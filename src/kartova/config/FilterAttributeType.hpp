#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace kartova {

/// One node of the filter tree: a kind, and for some kinds a text or a range.
struct FilterAttributeType {
    enum class Kind {
        main,
        twoLevels,
        group,
        subGroup,
        scale,
        clearAll,
        productAttribute,  // text
        attribute,         // text
        promotion,
        price,  // low, high
        favorite,
        rating,         // low, high
        promotionId,    // text
        promotionName,  // text
        brand,          // text
    };

    Kind kind = Kind::main;
    std::string text;
    double low = 0;
    double high = 0;

    static FilterAttributeType plain(Kind kind) { return {kind, {}, 0, 0}; }
    static FilterAttributeType withText(Kind kind, std::string text) { return {kind, std::move(text), 0, 0}; }
    static FilterAttributeType range(Kind kind, double low, double high) { return {kind, {}, low, high}; }

    static FilterAttributeType promotion() { return plain(Kind::promotion); }
    static FilterAttributeType brand(std::string text) { return withText(Kind::brand, std::move(text)); }
    static FilterAttributeType price(double low, double high) { return range(Kind::price, low, high); }
    static FilterAttributeType rating(double low, double high) { return range(Kind::rating, low, high); }

    /// The same kind and, for the text kinds, the same text. The bounds of a price or rating
    /// range take no part, so a range node keeps its identity while its chosen range changes.
    bool operator==(const FilterAttributeType& other) const {
        if (kind != other.kind) return false;
        return !hasText() || text == other.text;
    }

    bool hasText() const {
        return kind == Kind::productAttribute || kind == Kind::attribute || kind == Kind::promotionId ||
               kind == Kind::promotionName || kind == Kind::brand;
    }
};

}  // namespace kartova

template <>
struct std::hash<kartova::FilterAttributeType> {
    std::size_t operator()(const kartova::FilterAttributeType& value) const noexcept {
        std::size_t seed = std::hash<int>{}(static_cast<int>(value.kind));
        const auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
        if (value.hasText()) mix(std::hash<std::string>{}(value.text));
        return seed;
    }
};
