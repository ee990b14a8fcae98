#pragma once

#include "kartova/query/ProductsFilterType.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Points of one search word for one field text.
double computeRank(const std::string& word, const std::string& matchStr);
/// A product's score against the words, with its category's name when it has one.
double computeRank(const Product& product, const std::vector<std::string>& words, const std::string* categoryName);
/// The same score from the product's texts.
double computeRank(const std::string& productName, const std::string& productBrand,
                   const std::string& productSecondTitle, const std::vector<std::string>& words,
                   const std::string* categoryName);

/// A search on a connection that holds the catalogue's pages reads its whole match set before
/// its scored first rows while the catalogue has at most this many product rows; past it the
/// whole set (its rows sought one by one) takes longer than the first rows found along the rank
/// index, and the first rows come first, as after a change. Tests lower it.
inline std::int64_t searchWholeMatchSetFirstUpTo = 100000;

}  // namespace kartova
