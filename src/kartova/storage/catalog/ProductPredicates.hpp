#pragma once

#include "objectdb/Predicate.hpp"

#include <string_view>

namespace kartova {

/// The available product: active, with at least one variant in stock in the selected store
/// (as "ANY productVariants.productVariantInventoryAvailable == true AND productIsActive ==
/// true"). The database keeps "some variant in stock" on the product itself, so the test is two
/// columns an index covers rather than a scan of every candidate's variant list.
inline constexpr std::string_view kAvailableProductPredicate =
    "anyVariantAvailable == true AND productIsActive == true";

/// The product on promotion in the selected store: some variant has a store promotion (as "ANY
/// productVariants.productVariantInventoryPromotions.@count > 0"), kept on the product by the
/// database.
inline constexpr std::string_view kPromotedProductPredicate = "anyVariantPromoted == true";

/// The catalogue rank order: highest `productRank` first.
inline db::SortDescriptor rankOrder() { return {"productRank", false}; }

}  // namespace kartova
