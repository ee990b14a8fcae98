#pragma once

#include "CatalogGenerator.hpp"

#include <filesystem>

namespace kartova::tools {

/// The catalogue `spec` generates, written as an object database at `file`. Generated once per
/// process and, with a gallery's shared folder, written once into that folder (by whichever
/// process drawing from it needs it first) and copied into each home that shows it: many screens
/// show the same catalogue, and writing its records cost more than a screen's own drawing. A file
/// already at `file` is written over as writeDatabase does.
const catalog_generator::Catalog& writeGeneratedCatalogue(const catalog_generator::CatalogSpec& spec,
                                                          const std::filesystem::path& file);

}  // namespace kartova::tools
