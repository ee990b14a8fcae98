#pragma once

#include "kartova/query/ProductsFilterType.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Database.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The catalogue's products a query with a search filter can match: the products whose folded
/// texts hold the search words, from the in-memory search index. Only a narrowing: the search
/// predicate still decides, so the result is exactly that of the whole catalogue. With a
/// `limit`, only that many candidates of highest rank (the whole catalogue without a search word).
db::Results<Product> searchScope(db::Database& database, const std::vector<ProductsFilterType>& queries,
                                 std::size_t limit = 0);
/// The ids the first search filter with a search word narrows to, highest rank first; none
/// without a search word.
std::optional<std::vector<std::string>> searchCandidates(db::Database& database,
                                                         const std::vector<ProductsFilterType>& queries);
/// The products of `candidates` (the whole catalogue for none), or the first `limit` of them.
db::Results<Product> candidateScope(db::Database& database, const std::optional<std::vector<std::string>>& candidates,
                                    std::size_t limit = 0);

/// Points of one search word for one field text.
double computeRank(const std::string& word, const std::string& matchStr);
/// A product's score against the words, with its category's name when it has one.
double computeRank(const Product& product, const std::vector<std::string>& words, const std::string* categoryName);

}  // namespace kartova
