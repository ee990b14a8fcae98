#pragma once

// For test programs that link the catalogue generator (kartova::catalog_generator).
#include "CatalogGenerator.hpp"
#include "support/SharedDatabase.hpp"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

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

}  // namespace detail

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
