#pragma once

#include "objectdb/Predicate.hpp"

#include <vector>

namespace kartova {

/// The sort orders of a product query.
enum class ProductSortingTypes { byRank, byPromotion, priceLow, priceBig, searchSorting, availibility };

/// The sort descriptors of the orders, most significant first; a key and direction given twice
/// counts once; `searchSorting` adds none (the search ranking orders such a query).
std::vector<db::SortDescriptor> getDescriptor(const std::vector<ProductSortingTypes>& types);

/// What the shelf's sort button shows.
enum class SortButtonState { fromMin, fromMax, none };

}  // namespace kartova
