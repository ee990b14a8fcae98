#include "GeneratedCatalogues.hpp"

#include "ScreenGallery.hpp"

#include "objectdb/FileChanges.hpp"

#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>

#include <unistd.h>

namespace kartova::tools {

namespace {

// Every field of the spec: two specs alike in all of them generate the same catalogue.
auto catalogueSpecKey(const catalog_generator::CatalogSpec& s) {
    return std::make_tuple(s.products, s.variantsPerProduct, s.stores, s.topCategories, s.subCategoriesPerTop, s.brands,
                           s.promotions, s.defaultStoreId, s.retailerId, s.retailerName, s.retailerHebrewName, s.retailerCurrency, s.seed,
                           s.rootCategory, s.richContents, s.language, s.promotionIconBase, s.leaflet);
}

using CatalogueSpecKey = decltype(catalogueSpecKey(catalog_generator::CatalogSpec{}));

// The name of the spec's database in a shared folder: from every field, so that another process
// drawing from the same folder finds it again.
std::string catalogueFileName(const catalog_generator::CatalogSpec& spec) {
    std::ostringstream text;
    std::apply([&](const auto&... field) { ((text << field << '\x1f'), ...); }, catalogueSpecKey(spec));
    return "catalogue-" + gallerySharedName(text.str(), "kdb");
}

bool catalogueHasLog(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file.string() + "-wal", ec) || std::filesystem::exists(file.string() + "-journal", ec);
}

void removeCatalogue(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ec);
}

// The spec's database in the shared folder, written there unless a process before wrote it; empty
// when it cannot be. Written beside its name and renamed in once whole.
std::filesystem::path sharedCatalogue(const catalog_generator::Catalog& catalog, const catalog_generator::CatalogSpec& spec,
                                      const std::filesystem::path& shared) {
    std::error_code ec;
    const auto into = shared / catalogueFileName(spec);
    if (std::filesystem::exists(into, ec)) return into;
    const auto part = std::filesystem::path(into.string() + ".part-" + std::to_string(::getpid()));
    removeCatalogue(part);
    catalog_generator::writeDatabase(catalog, part);
    // The writer's connection stays open, idle, with the records in its write-ahead log: closed,
    // they are folded into the file, which then holds the whole database.
    db::closeIdleConnections();
    if (!catalogueHasLog(part)) std::filesystem::rename(part, into, ec);
    removeCatalogue(part);
    return std::filesystem::exists(into, ec) ? into : std::filesystem::path();
}

}  // namespace

const catalog_generator::Catalog& writeGeneratedCatalogue(const catalog_generator::CatalogSpec& spec,
                                                          const std::filesystem::path& file) {
    static std::map<CatalogueSpecKey, catalog_generator::Catalog> generated;
    const auto key = catalogueSpecKey(spec);
    auto found = generated.find(key);
    if (found == generated.end()) found = generated.emplace(key, catalog_generator::generate(spec)).first;
    const auto& catalog = found->second;
    const auto shared = gallerySharedFolder();
    std::error_code ec;
    // Only a new file is copied: one already open in this home is written into, as before.
    if (!shared.empty() && !std::filesystem::exists(file, ec) && !catalogueHasLog(file)) {
        const auto written = sharedCatalogue(catalog, spec, shared);
        if (!written.empty() && std::filesystem::copy_file(written, file, ec) && !ec) return catalog;
    }
    catalog_generator::writeDatabase(catalog, file);
    return catalog;
}

}  // namespace kartova::tools
