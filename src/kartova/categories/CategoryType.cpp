#include "kartova/categories/CategoryType.hpp"

#include <array>

namespace kartova {

std::optional<CategoryType> categoryTypeFromRawValue(std::int64_t rawValue) {
    static constexpr std::array kCategoryTypeCases{
        CategoryType::shelf,          CategoryType::logo,           CategoryType::root,
        CategoryType::stageTwo,       CategoryType::promotion,      CategoryType::favorites,
        CategoryType::special,        CategoryType::highlighted,    CategoryType::reserved3500,
        CategoryType::reserved4000,   CategoryType::reserved100000, CategoryType::reserved150000,
        CategoryType::reserved200000,
    };
    for (const auto type : kCategoryTypeCases) {
        if (static_cast<std::int64_t>(type) == rawValue) return type;
    }
    return std::nullopt;
}

}  // namespace kartova
