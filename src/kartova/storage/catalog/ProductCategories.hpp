#pragma once

#include "kartova/storage/catalog/Categories.hpp"

#include "objectdb/Database.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kartova {

/// Product::productCategory() of each product row of `database`, in the given order, in a few
/// reads for all of them (a search ranks a hundred products by their categories' names).
std::vector<std::optional<Categories>> productCategoriesOf(db::Database& database,
                                                           const std::vector<std::int64_t>& productRows);

/// The same as category rows (nullopt where a product has none), with the leaf categories'
/// product counts (nullopt for a parent) from `leafCount`, asked once per category: a caller
/// that keeps what it knows of the catalogue's few categories reads only the lists.
std::vector<std::optional<std::int64_t>> productCategoryRowsOf(
    db::Database& database, const std::vector<std::int64_t>& productRows,
    const std::function<std::optional<std::size_t>(std::int64_t categoryRow)>& leafCount);

/// The product count of a leaf category (nullopt for a parent), as productCategoriesOf compares
/// them, kept until a commit writes categories.
std::optional<std::size_t> leafCategoryProductCount(Categories& category, db::Database& database);

}  // namespace kartova
