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

/// The same as category rows (nullopt where a product has none), with whether a category is a
/// leaf from `isLeaf` and a leaf's product count from `leafProducts`, each asked once per category
/// and the count only where a product is listed by several leaves: a caller that keeps what it
/// knows of the catalogue's few categories reads only the lists.
std::vector<std::optional<std::int64_t>> productCategoryRowsOf(
    db::Database& database, const std::vector<std::int64_t>& productRows,
    const std::function<bool(std::int64_t categoryRow)>& isLeaf,
    const std::function<std::size_t(std::int64_t categoryRow)>& leafProducts);

/// Whether a category has no children (only a leaf is a product's own category), kept until a
/// commit writes categories.
bool isLeafCategory(Categories& category, db::Database& database);

/// The product count of a leaf category (nullopt for a parent), as productCategoriesOf compares
/// them, kept until a commit writes categories.
std::optional<std::size_t> leafCategoryProductCount(Categories& category, db::Database& database);

}  // namespace kartova
