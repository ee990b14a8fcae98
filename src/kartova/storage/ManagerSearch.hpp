#pragma once

#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Predicate.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shelf's text search: words of the search text find active products by name, second
// title, brand or keywords; the 100 best by rank are scored, available ones first.
namespace kartova::Manager {

/// Called once per search with the product ids (none when nothing was found) and whether the
/// search was cancelled (the shelf then ignores the call).
using SearchCallback = std::function<void(std::optional<std::vector<std::string>> ids, bool cancelled)>;

/// Starts a search on a thread of its own, cancelling the previous one. Main thread only.
/// A blank text answers at once (none, not cancelled).
void DBGetProductsWithSearchText(const std::string& text, bool ignoreDiacritics, SearchCallback success);
/// Marks the running search cancelled: it delivers nothing (a blank text starts none). Main
/// thread only.
void cancelSearch();
/// Whether the latest search still runs; once it has ended its answer is on the main queue.
bool searchInProgress();

/// The text as searched: geresh read as apostrophe, " <or> " (the language's word) as "|".
std::string prepareSearchText(std::string text);
/// The pieces between separator characters that are not blank, kept with their spaces.
std::vector<std::string> searchWords(const std::string& text);
/// A text of nothing but tabs and Unicode spaces (line breaks are not blanks here).
bool isBlank(std::string_view text);

/// The condition of one word. A numeric word also matches products whose first variant's
/// price lies in [N, N + 0.99]; `database` finds them (the catalogue when null).
db::Predicate buildPredicate(std::string_view word, bool ignoreDiacritics, db::Database* database = nullptr);
/// How well a word fits a text (the text is lower-cased, the word is not).
double computeRank(std::string_view word, std::string_view matchStr);
/// A product's score over all words.
double computeRank(const Product& product, const std::vector<std::string>& words);
/// Available and active products first, each group in its order.
void sortResultProducts(std::vector<Product>& products);

/// A price as its shortest decimal text with at least one digit after the point ("12.0").
std::string priceText(double price);

}  // namespace kartova::Manager
