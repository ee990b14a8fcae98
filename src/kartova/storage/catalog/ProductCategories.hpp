#pragma once

#include "kartova/storage/catalog/Categories.hpp"

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace kartova {

/// Product::productCategory() of each product row of `database`, in the given order, in a few
/// reads for all of them (a search ranks a hundred products by their categories' names).
std::vector<std::optional<Categories>> productCategoriesOf(db::Database& database,
                                                           const std::vector<std::int64_t>& productRows);

}  // namespace kartova
