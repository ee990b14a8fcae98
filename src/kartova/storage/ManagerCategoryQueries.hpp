#pragma once

#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Value.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Read queries over the category tree. A query given no database opens the catalogue with the
// default configuration on the calling thread.
namespace kartova::Manager {

/// The category whose id is the key: an integer key in decimal, a text as it is; any other
/// kind of key finds nothing.
std::optional<Categories> DBGetCategoryByPrimaryKey(const db::Value& key, db::Database* database = nullptr);
/// The root (view type -1); a new unstored category when there is none or the catalogue
/// does not open.
Categories DBGetRootCategory(db::Database* database = nullptr);
/// The stage-two category (view type -2); none only when no database was given and the
/// catalogue does not open, else an unstored category when there is no match.
std::optional<Categories> DBStageTwoCategory(db::Database* database = nullptr);
/// The product's first category id; "-999" when none.
std::string DBGetMainCategoryForProductID(std::string_view productId);
/// The stage-two row of one product.
std::string DBGetCategoryOfProductInStage2(const Product& product);
/// The stage-two row of the product at a shelf position, judged with its neighbours.
std::string DBGetRelatedCategoryForProductInShelf(std::int64_t productIndex);

/// The id with the fewest available products (age limit on); "1" is never taken as a
/// replacement; "" for no ids.
std::string findLessCategory(const std::set<std::string>& categoriesIDs, db::Database* database = nullptr);

}  // namespace kartova::Manager
