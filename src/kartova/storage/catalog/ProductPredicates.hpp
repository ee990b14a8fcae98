#pragma once

#include "objectdb/Predicate.hpp"

#include <string_view>

namespace kartova {

/// The available product: active, with at least one variant in stock in the selected store.
inline constexpr std::string_view kAvailableProductPredicate =
    "ANY productVariants.productVariantInventoryAvailable == true AND productIsActive == true";

/// The catalogue rank order: highest `productRank` first.
inline db::SortDescriptor rankOrder() { return {"productRank", false}; }

}  // namespace kartova
