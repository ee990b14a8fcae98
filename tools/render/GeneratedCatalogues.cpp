#include "GeneratedCatalogues.hpp"

#include "ScreenGallery.hpp"

#include "objectdb/FileChanges.hpp"

#include <map>
#include <string>
#include <system_error>
#include <tuple>

namespace kartova::tools {

namespace {

// Every field of the spec: two specs alike in all of them generate the same catalogue.
auto catalogueSpecKey(const catalog_generator::CatalogSpec& s) {
    return std::make_tuple(s.products, s.variantsPerProduct, s.stores, s.topCategories, s.subCategoriesPerTop, s.brands,
                           s.promotions, s.defaultStoreId, s.retailerId, s.retailerName, s.retailerHebrewName, s.retailerCurrency, s.seed,
                           s.rootCategory, s.richContents, s.language, s.promotionIconBase, s.leaflet);
}

using CatalogueSpecKey = decltype(catalogueSpecKey(catalog_generator::CatalogSpec{}));

struct GeneratedCatalogue {
    catalog_generator::Catalog catalog;
    // Its database in the gallery's shared folder, once written there.
    std::filesystem::path written;
};

bool catalogueHasLog(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file.string() + "-wal", ec) || std::filesystem::exists(file.string() + "-journal", ec);
}

}  // namespace

const catalog_generator::Catalog& writeGeneratedCatalogue(const catalog_generator::CatalogSpec& spec,
                                                          const std::filesystem::path& file) {
    static std::map<CatalogueSpecKey, GeneratedCatalogue> generated;
    const auto key = catalogueSpecKey(spec);
    auto found = generated.find(key);
    if (found == generated.end()) found = generated.emplace(key, GeneratedCatalogue{catalog_generator::generate(spec), {}}).first;
    auto& entry = found->second;
    const auto shared = gallerySharedFolder();
    std::error_code ec;
    // Only a new file is copied: one already open in this home is written into, as before.
    if (!shared.empty() && !std::filesystem::exists(file, ec) && !catalogueHasLog(file)) {
        if (entry.written.empty() || entry.written.parent_path() != shared || !std::filesystem::exists(entry.written, ec)) {
            static int files = 0;
            const auto into = shared / ("catalogue-" + std::to_string(++files) + ".kdb");
            catalog_generator::writeDatabase(entry.catalog, into);
            // The writer's connection stays open, idle, with the records in its write-ahead log:
            // closed, they are folded into the file, which then holds the whole database.
            db::closeIdleConnections();
            entry.written = catalogueHasLog(into) ? std::filesystem::path() : into;
        }
        if (!entry.written.empty() && std::filesystem::copy_file(entry.written, file, ec) && !ec) return entry.catalog;
    }
    catalog_generator::writeDatabase(entry.catalog, file);
    return entry.catalog;
}

}  // namespace kartova::tools
