#pragma once

#include "foundation/Json.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kartova::db {
class Database;
}

// Bringing the catalogue and the basket items in line with the server's basket price answer.
namespace kartova::Manager {

/// The object entries of "data" / "products" of a price answer; empty when the path is missing.
std::vector<Json> productParams(const Json& answer);

/// Writes each entry's unit price and availability into its product's first variant, later,
/// on a background queue, in one write transaction of the catalogue.
void updateProductVariantsInventoryAvailable(std::vector<Json> entries);
/// The same at once, on the caller's connection: one write transaction when an entry changes its
/// product's variant (a unit price or an availability differ from the stored ones), none
/// otherwise. True when it committed a write.
bool writeVariantUpdates(const std::vector<Json>& entries, db::Database& catalogue);
/// One entry, inside the caller's write transaction. Entries with an unusable member or a
/// quantity of 0 are skipped.
void updateRealmProductVariantsInventoryAvailableIfNeeded(const Json& entry, db::Database& catalogue);

/// Sets, in the user database, whether each basket item of a listed product is in stock;
/// returns the ids whose items changed, in entry order.
std::vector<std::string> updateProductsInStock(const Json& answer);
/// Every basket item of the product, inside the caller's write transaction; true when one changed.
bool updateProductInStock(std::string_view productId, bool newValue, db::Database& userDatabase);

}  // namespace kartova::Manager
