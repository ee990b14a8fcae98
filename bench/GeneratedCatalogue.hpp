#pragma once

// The generated catalogue the benchmarks share: 50,000 products with 5 variants each, 200
// stores, 200 categories, attribute values, promotions, and one shelf of 5,000 products.
#include "objectdb/Database.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kartova::bench {

inline constexpr int kProducts = 50000;
inline constexpr int kVariantsPerProduct = 5;
inline constexpr int kStores = 200;
inline constexpr int kCategories = 200;
inline constexpr int kBrands = 300;
/// The category that lists the first 5,000 products.
inline constexpr std::string_view kLargeShelf = "shelf-5000";

inline constexpr std::array<const char*, 40> kWords = {
    "milk",    "bread", "cheese", "yogurt", "butter", "cream",  "juice",  "water",     "coffee", "tea",
    "rice",    "pasta", "sauce",  "tomato", "apple",  "banana", "orange", "lemon",     "potato", "onion",
    "chicken", "beef",  "fish",   "tuna",   "salmon", "eggs",   "flour",  "sugar",     "salt",   "pepper",
    "olive",   "oil",   "honey",  "jam",    "cereal", "cookie", "chocolate", "candy", "soap",   "shampoo"};

/// Prefix and number ("p17").
std::string named(std::string_view prefix, long long n);
/// A folder of this process for the benchmark's files (removed by removeBenchFolder()).
std::filesystem::path benchFolder();
void removeBenchFolder();
/// The brand name of brand number n.
std::string brandName(int n);

/// Installs the catalogue file as the default configuration and fills it on first use; the
/// same connection afterwards.
std::shared_ptr<db::Database> generatedCatalogue();

}  // namespace kartova::bench
