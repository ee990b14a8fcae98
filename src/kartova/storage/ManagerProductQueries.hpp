#pragma once

#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Database.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Product lookups over the catalogue. A lookup given no database opens the catalogue with the
// default configuration on the calling thread; failures give nothing, sometimes with a log line.
namespace kartova {
class Promotion;
}

namespace kartova::Manager {

/// The catalogue as a list of product ids was read from it: its file and the commits to its
/// products by then. While the catalogue is still so, every id of such a list is a stored
/// product's, and nothing needs looking up again to tell.
struct CatalogueStamp {
    std::filesystem::path file;
    std::uint64_t productChanges = 0;
    friend bool operator==(const CatalogueStamp&, const CatalogueStamp&) = default;
};
/// The catalogue's stamp now; taken before reading the ids, so a commit meanwhile leaves it stale.
CatalogueStamp catalogueStamp(const db::Database& database);

std::optional<Product> DBGetProductByID(std::string_view productId, db::Database* database = nullptr);
/// The catalogue keeps no separate external id: the folder links that call this carry the
/// product id, so this finds the product by its id.
std::optional<Product> DBGetProductByExternalID(std::string_view externalId, db::Database* database = nullptr);
/// A product with a variant of exactly that barcode, else the first whose variant barcode
/// contains it (case and diacritics ignored).
std::optional<Product> fetchProductWithBarcode(std::string_view barcode, db::Database* database = nullptr);
/// The products of the ids (each once), optionally available only, sorted by the keys (a key
/// and direction given twice counts once). Live.
std::optional<db::Results<Product>> fetchProductsWithIDs(const std::vector<std::string>& ids,
                                                         const std::vector<db::SortDescriptor>& sortedProperties,
                                                         bool includeUnavailable, db::Database* database = nullptr);
/// The products in the order of the ids (first occurrence), unknown ids skipped.
std::vector<Product> DBGetSortedProductsByIDs(const std::vector<std::string>& ids, db::Database* database = nullptr);
/// Available products of the ids by rank; without ids, the whole catalogue through the query
/// engine.
std::optional<db::Results<Product>> DBGetPersonalShelf(bool includeUnavailable,
                                                       const std::optional<std::vector<std::string>>& ids);

/// Products like a product and the category they came from.
struct ProductsLike {
    std::optional<db::Results<Product>> products;
    std::string category;
};
ProductsLike fetchProductsLikeProductID(std::string_view productId, bool includeUnavailable);
ProductsLike DBGetProductsLikeProductID(std::string_view productId, bool includeUnavailable,
                                        db::Database* database);

/// The promotion an add of the product is reported with: the first of its first variant's.
std::optional<Promotion> firstVariantPromotion(const Product& product);

}  // namespace kartova::Manager
