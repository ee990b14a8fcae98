#pragma once

#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/query/ShelfProviderType.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// What the query engine asks of the shelf and the category browser, which install these when
/// they start; until then each answers the neutral value written beside it.
struct QueryServices {
    /// The type of the newest shelf content on the back stack that is not a filter state.
    /// Unset: none.
    std::function<std::optional<ShelfProviderType>()> shelfProviderBeforeFilters;
    /// The product ids of the shelf now on screen, in shelf order. Unset: empty.
    std::function<std::vector<std::string>()> cachedSortedProductsIds;
    /// The shelf now on screen when it is a filter over the whole catalogue with products
    /// (`isFilteredType`), for the asking thread to resolve: shelf-only queries filter it
    /// instead of asking for its ids. Unset: none.
    std::function<std::optional<db::ThreadSafeReference<db::Results<Product>>>()> shelfResultsOnScreen;
    /// The filter node the shopper selected or deselected last. Unset: none.
    std::function<FilterNode()> lastFilterNode;
};

/// The process-wide services (reset to unset between tests).
QueryServices& queryServices();

}  // namespace kartova
