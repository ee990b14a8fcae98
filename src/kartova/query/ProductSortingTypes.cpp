#include "kartova/query/ProductSortingTypes.hpp"

#include <algorithm>
#include <optional>

namespace kartova {

namespace {

std::optional<db::SortDescriptor> descriptorOf(ProductSortingTypes type) {
    switch (type) {
        case ProductSortingTypes::byRank: return db::SortDescriptor{"productRank", false};
        case ProductSortingTypes::byPromotion: return db::SortDescriptor{"productInventoryPromotionCount", false};
        case ProductSortingTypes::priceLow: return db::SortDescriptor{"productSortPrice", true};
        case ProductSortingTypes::priceBig: return db::SortDescriptor{"productSortPrice", false};
        case ProductSortingTypes::availibility: return db::SortDescriptor{"productInventoryAvailable", false};
        case ProductSortingTypes::searchSorting: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::vector<db::SortDescriptor> getDescriptor(const std::vector<ProductSortingTypes>& types) {
    std::vector<db::SortDescriptor> descriptors;
    for (const auto type : types) {
        const auto descriptor = descriptorOf(type);
        if (!descriptor) continue;
        const bool present = std::any_of(descriptors.begin(), descriptors.end(), [&](const db::SortDescriptor& d) {
            return d.keyPath == descriptor->keyPath && d.ascending == descriptor->ascending;
        });
        if (!present) descriptors.push_back(*descriptor);
    }
    return descriptors;
}

}  // namespace kartova
