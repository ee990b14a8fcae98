#include "kartova/storage/ManagerProductQueries.hpp"

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/util/Utilities.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace kartova::Manager {

namespace {

constexpr const char* kEmptyStringID = "-999";

// The given database, else the catalogue opened here (kept alive by `opened`).
db::Database* catalogue(db::Database* given, std::shared_ptr<db::Database>& opened) {
    if (given) return given;
    opened = db::Database::open();
    return opened.get();
}

ProductsLike productsLike(std::string_view productId, bool includeUnavailable, db::Database* database) {
    std::set<std::string> categoryIds;
    if (auto product = DBGetProductByID(productId, database)) {
        auto ids = product->getCategoriesIDs();
        categoryIds.insert(ids.begin(), ids.end());
    }
    const auto category = findLessCategory(categoryIds, database);
    if (auto product = DBGetProductByID(productId)) {
        auto alternatives = product->getAlternativeProducts();
        if (!alternatives.isEmpty()) return {std::move(alternatives), category};
    }
    if (category != kEmptyStringID && !category.empty()) {
        std::optional<db::Results<Product>> products;
        if (auto record = DBGetCategoryByPrimaryKey(db::Value(category))) {
            products = includeUnavailable ? record->getProducts(true) : record->getAvailableProducts(false);
        }
        return {std::move(products), category};
    }
    return {std::nullopt, ""};
}

}  // namespace

CatalogueStamp catalogueStamp(const db::Database& database) {
    return {database.configuration().file, db::typeChangeCount(database, Product::schema().className())};
}

std::optional<Product> DBGetProductByID(std::string_view productId, db::Database* database) {
    std::shared_ptr<db::Database> opened;
    auto* db = catalogue(database, opened);
    if (!db) {
        Utilities::print("Fail get product " + std::string(productId));
        return std::nullopt;
    }
    return db->object<Product>(db::Value(productId));
}

std::optional<Product> DBGetProductByExternalID(std::string_view externalId, db::Database* database) {
    return DBGetProductByID(externalId, database);
}

std::optional<Product> fetchProductWithBarcode(std::string_view barcode, db::Database* database) {
    std::shared_ptr<db::Database> opened;
    auto* db = catalogue(database, opened);
    if (!db) {
        Utilities::print("Failed get productID by barcode: " + std::string(barcode));
        return std::nullopt;
    }
    // An exact barcode first, so a short code does not pick another product's longer one: the
    // variants of that code are found in the barcode index, and their products in the list's
    // index of its elements, where a condition on the products would read every product's list.
    const auto variants = db->objects<ProductVariant>().filter("productVariantBarcode == %@", barcode);
    std::optional<std::int64_t> first;
    for (const auto& owners : db::listOwnerRowIds(*db, Product::schema().className(), "productVariants",
                                                  db::rowIds(variants.core()))) {
        // The first in the catalogue's own order.
        for (const auto owner : owners) first = first ? std::min(*first, owner) : owner;
    }
    if (first) return Product(db::objectWithRowId(*db, Product::schema().className(), *first));
    return db->objects<Product>().filter("ANY productVariants.productVariantBarcode CONTAINS[cd] %@", barcode).first();
}

std::optional<db::Results<Product>> fetchProductsWithIDs(const std::vector<std::string>& ids,
                                                         const std::vector<db::SortDescriptor>& sortedProperties,
                                                         bool includeUnavailable, db::Database* database) {
    std::vector<db::SortDescriptor> sort;
    for (const auto& key : sortedProperties) {
        const bool taken = std::any_of(sort.begin(), sort.end(), [&](const db::SortDescriptor& s) {
            return s.keyPath == key.keyPath && s.ascending == key.ascending;
        });
        if (!taken) sort.push_back(key);
    }
    std::shared_ptr<db::Database> opened;
    auto* db = catalogue(database, opened);
    if (!db) return std::nullopt;
    auto products = db->objects<Product>().filter("productId IN %@", ids);
    if (!includeUnavailable) products = products.filter(db::Predicate::parse(kAvailableProductPredicate));
    if (sort.empty()) return products;
    return products.sorted(std::move(sort));
}

std::vector<Product> DBGetSortedProductsByIDs(const std::vector<std::string>& ids, db::Database* database) {
    std::shared_ptr<db::Database> opened;
    auto* db = catalogue(database, opened);
    if (!db) return {};
    std::unordered_map<std::string, std::size_t> position;
    position.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) position.emplace(ids[i], i);
    const auto found = db->objects<Product>().filter("productId IN %@", ids).sorted({rankOrder()});
    std::vector<std::pair<std::size_t, Product>> ordered;
    ordered.reserve(found.count());
    for (auto product : found) {
        const auto at = position.at(product.productId());
        ordered.emplace_back(at, std::move(product));
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Product> products;
    products.reserve(ordered.size());
    for (auto& entry : ordered) products.push_back(std::move(entry.second));
    return products;
}

std::optional<db::Results<Product>> DBGetPersonalShelf(bool includeUnavailable,
                                                       const std::optional<std::vector<std::string>>& ids) {
    if (ids && !ids->empty()) return fetchProductsWithIDs(*ids, {rankOrder()}, false);
    const auto& shelf = catalogServices().wholeCatalogShelf;
    return shelf ? shelf(includeUnavailable) : std::nullopt;
}

ProductsLike fetchProductsLikeProductID(std::string_view productId, bool includeUnavailable) {
    return productsLike(productId, includeUnavailable, nullptr);
}

ProductsLike DBGetProductsLikeProductID(std::string_view productId, bool includeUnavailable,
                                        db::Database* database) {
    return productsLike(productId, includeUnavailable, database);
}

std::optional<Promotion> firstVariantPromotion(const Product& product) {
    const auto variants = product.productVariants();
    if (variants.isEmpty()) return std::nullopt;
    const auto promotions = variants[0].productVariantInventoryPromotions();
    if (promotions.isEmpty()) return std::nullopt;
    return promotions[0];
}

}  // namespace kartova::Manager
