#pragma once

// For test programs that link the catalogue generator (kartova::catalog_generator).
#include "CatalogGenerator.hpp"
#include "support/ShareFolder.hpp"

#include "objectdb/FileChanges.hpp"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace kartova::test {

namespace detail {

// Every field of the spec, so two specs alike in all of them name one file.
inline std::string catalogueSpecText(const catalog_generator::CatalogSpec& spec) {
    std::ostringstream text;
    text << spec.products << '|' << spec.variantsPerProduct << '|' << spec.stores << '|' << spec.topCategories << '|'
         << spec.subCategoriesPerTop << '|' << spec.brands << '|' << spec.promotions << '|' << spec.defaultStoreId << '|'
         << spec.retailerId << '|' << spec.retailerName << '|' << spec.retailerHebrewName << '|' << spec.retailerCurrency
         << '|' << spec.seed << '|' << spec.rootCategory << '|' << spec.richContents << '|' << spec.language << '|'
         << spec.promotionIconBase << '|' << spec.leaflet;
    return text.str();
}

// A database file with its write-ahead log or journal beside it is not whole on its own.
inline bool hasLogBeside(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file.string() + "-wal", ec) || std::filesystem::exists(file.string() + "-journal", ec);
}

inline void removeDatabaseFiles(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ec);
}

}  // namespace detail

/// Writes the catalogue `spec` generates as an object database at `file`, as
/// catalog_generator::writeDatabase does. Within a share (shareFolder) the first case that asks
/// for a spec writes it into the share's folder and every case copies that file into its own
/// home: writing the records cost a shelf case a tenth of its time. A file already at `file` is
/// written into as before.
inline void writeSharedCatalogue(const catalog_generator::CatalogSpec& spec, const std::filesystem::path& file) {
    const auto shared = shareFolder();
    std::error_code ec;
    if (shared.empty() || std::filesystem::exists(file, ec) || detail::hasLogBeside(file)) {
        catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
        return;
    }
    const auto text = detail::catalogueSpecText(spec);
    std::ostringstream name;
    name << "catalogue-" << std::hex << std::hash<std::string>{}(text) << ".kdb";
    const auto kept = shared / name.str();
    if (!std::filesystem::exists(kept, ec)) {
        const auto part = std::filesystem::path(kept.string() + ".part-" + std::to_string(::getpid()));
        detail::removeDatabaseFiles(part);
        catalog_generator::writeDatabase(catalog_generator::generate(spec), part);
        // The writer's connection stays open, idle, with the records in its log: closed, they are
        // folded into the file, which then holds the whole database.
        db::closeIdleConnections();
        if (!detail::hasLogBeside(part)) std::filesystem::rename(part, kept, ec);
        detail::removeDatabaseFiles(part);
    }
    if (std::filesystem::exists(kept, ec) && std::filesystem::copy_file(kept, file, ec) && !ec) return;
    catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
}

}  // namespace kartova::test
