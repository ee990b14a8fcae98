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

/// The database `name` in the share's folder (shareFolder), made by `write(file)` the first time a
/// case of the share asks for it and found there by the cases after it, each of which copies it
/// before changing it. Written beside its name and renamed in once whole, with its records folded
/// into the file; empty when there is no share folder or the write left no whole file.
inline std::filesystem::path sharedDatabase(const std::string& name,
                                            const std::function<void(const std::filesystem::path&)>& write) {
    const auto shared = shareFolder();
    if (shared.empty()) return {};
    std::error_code ec;
    const auto kept = shared / name;
    if (std::filesystem::exists(kept, ec)) return kept;
    const auto part = std::filesystem::path(kept.string() + ".part-" + std::to_string(::getpid()));
    detail::removeDatabaseFiles(part);
    write(part);
    // The writer's connection stays open, idle, with the records in its log: closed, they are
    // folded into the file, which then holds the whole database.
    db::closeIdleConnections();
    if (!detail::hasLogBeside(part)) std::filesystem::rename(part, kept, ec);
    detail::removeDatabaseFiles(part);
    return std::filesystem::exists(kept, ec) ? kept : std::filesystem::path();
}

/// Writes the catalogue `spec` generates as an object database at `file`, as
/// catalog_generator::writeDatabase does, copied from the share's database of that spec
/// (sharedDatabase): writing the records cost a shelf case a tenth of its time. A file already at
/// `file` is written into as before.
inline void writeSharedCatalogue(const catalog_generator::CatalogSpec& spec, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !detail::hasLogBeside(file)) {
        std::ostringstream name;
        name << "catalogue-" << std::hex << std::hash<std::string>{}(detail::catalogueSpecText(spec)) << ".kdb";
        const auto kept = sharedDatabase(name.str(), [&spec](const std::filesystem::path& into) {
            catalog_generator::writeDatabase(catalog_generator::generate(spec), into);
        });
        if (!kept.empty() && std::filesystem::copy_file(kept, file, ec) && !ec) return;
        detail::removeDatabaseFiles(file);
    }
    catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
}

}  // namespace kartova::test
