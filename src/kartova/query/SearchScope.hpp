#pragma once

#include "kartova/query/ProductsFilterType.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Database.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Points of one search word for one field text.
double computeRank(const std::string& word, const std::string& matchStr);
/// A product's score against the words, with its category's name when it has one.
double computeRank(const Product& product, const std::vector<std::string>& words, const std::string* categoryName);

}  // namespace kartova
