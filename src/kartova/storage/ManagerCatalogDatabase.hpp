#pragma once

#include "objectdb/Schema.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The catalogue database's configuration. Everything that reads the catalogue opens it with the
// object database's default configuration, which this installs.
namespace kartova::Manager {

/// Schema version of the catalogue file. (The products' kept availability, the shelf's index and
/// the search tables are layout the object database derives; a file without them gains them as
/// it opens, at the same version.)
inline constexpr std::uint64_t kCatalogSchemaVersion = 5;

/// The 13 catalogue record types, in file order.
const std::vector<const db::ObjectSchema*>& platformRealmClasses();

/// The compaction rule: more than 100 MiB and less than 70% in use.
bool shouldCompactCatalog(std::uint64_t totalBytes, std::uint64_t usedBytes);

/// Drops what was derived from the catalogue's rows (image time stamps) and moves the
/// catalogue generation on. Called for each new catalogue file and after a delta update.
void catalogueChanged();

/// Counts catalogueChanged() calls, so caches of catalogue data can tell they are stale.
std::uint64_t catalogueGeneration();

/// Makes the catalogue at `path` (the object database's own default file when none) the
/// default configuration. Opens nothing; calls catalogueChanged().
void platformRealmConfigurator(const std::optional<std::filesystem::path>& path);

}  // namespace kartova::Manager
