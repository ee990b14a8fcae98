#include "kartova/storage/ManagerCatalogDatabase.hpp"

#include "kartova/storage/ProductFilterData.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/PackedRows.hpp"

#include <atomic>

namespace kartova::Manager {

using kartova::ProductFilterData;

const std::vector<const db::ObjectSchema*>& platformRealmClasses() {
    static const auto classes =
        db::recordTypes<Categories, Content, ContentVideo, ContentVideoProduct, ContentProduct, Inventory, Promotion,
                        Retailer, Store, Product, ProductAttribute, Attribute, ProductVariant>();
    return classes;
}

bool shouldCompactCatalog(std::uint64_t totalBytes, std::uint64_t usedBytes) {
    constexpr std::uint64_t oneHundredMB = 100 * 1024 * 1024;
    return totalBytes > oneHundredMB && static_cast<double>(usedBytes) / static_cast<double>(totalBytes) < 0.7;
}

void platformRealmConfigurator(const std::optional<std::filesystem::path>& path) {
    db::Configuration configuration;
    // Without a path: the file the object database opens when nothing is configured.
    configuration.file = path.value_or(foundation::FileLocations::documents() / "default.kdb");
    configuration.schemaVersion = kCatalogSchemaVersion;
    configuration.objectTypes = platformRealmClasses();
    configuration.migrationBlock = [](db::Migration&, std::uint64_t) {};
    configuration.shouldCompactOnLaunch = shouldCompactCatalog;
    db::Configuration::setDefaultConfiguration(std::move(configuration));
    // The filter tree's product data, packed beside the catalogue's records.
    ProductFilterData::keepPacked();
    // The rank order, packed by product: a search's whole match set is put in rank order without
    // reading its products.
    db::keepPackedOrder("Product", "productRank");
    catalogueChanged();
}

namespace {
std::atomic<std::uint64_t> generation{0};
}

std::uint64_t catalogueGeneration() { return generation.load(); }

void catalogueChanged() {
    generation.fetch_add(1);
    Product::clearCachedImages();
}

}  // namespace kartova::Manager
