#pragma once

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/catalog/Store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Lookups of stores, sources (retailers), prices, promotions and attributes in the catalogue.
namespace kartova::Manager {

/// The nearest store within `radius` metres of the device (any store), else the nearest
/// store not named "ONLINE"; none without a location.
std::optional<Store> DBGetNearestStore(double radius);
/// Active stores of one of `storeTypes` (the platform's supported types; none: of any type); with
/// parameters, only those sharing a property.
std::vector<Store> DBGetAllStores(const std::vector<std::string>& parameters,
                                  const std::optional<std::vector<std::int64_t>>& storeTypes);
std::optional<Retailer> DBGetSourceByID(std::int64_t id, db::Database* database = nullptr);
/// Every source id, read once and kept until clearSourcesIDs().
std::vector<std::int64_t> DBGetSourcesIDs();
void clearSourcesIDs();
/// The first source whose name contains `name` (case and diacritics ignored); none for
/// names shorter than 2 characters.
std::optional<Retailer> DBGetSourceByName(std::string_view name);
/// The first variant's price; 0 (logged) when there is none.
double DBGetPrice(std::string_view productId, db::Database* database = nullptr);
/// Each source's price of the product, from its own stores' inventory rows, keyed by the
/// source's club logo, highest first; none when no source has a price.
std::optional<std::vector<std::pair<std::string, double>>> DBGetPricesInSources(std::string_view productId);
/// The first promotion whose link contains `link`, else the promotion whose id is `link`
/// read as a whole integer.
std::optional<Promotion> DBGetPromotionByLink(std::string_view link);
std::optional<Attribute> fetchAttributeWithAliasName(std::string_view aliasName);

}  // namespace kartova::Manager
