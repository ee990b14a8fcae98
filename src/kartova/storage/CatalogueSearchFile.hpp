#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/SearchFile.hpp"

#include <filesystem>

// The catalogue's search file: the products in rank order with their searchable texts and what
// a search's first rows show and are scored by, in a small file beside the catalogue, so the
// first search after a launch opens it alone instead of the catalogue's large schema.
namespace kartova::CatalogueSearchFile {

/// What the file keeps of each product, in this order, and then its own category's name.
enum Column { id, name, brand, secondTitle, available, active, category };
const db::SearchFileLayout& layout();

/// Keeps the search file of the catalogue at `file` current from now on: the catalogue's writers'
/// commits and a search that found it unusable bring it up to date in the background. Brings it
/// up to date now, in the background, when it is not.
void keepCurrent(const std::filesystem::path& file);
/// Whether the file of `file` is kept current.
bool isKept(const std::filesystem::path& file);

/// Called by the catalogue's writers after a commit to the default configuration's catalogue: a
/// kept file is brought up to date in the background. Calls while one waits to start make one.
void catalogueWritten();

/// Called by a search that found the file of the configuration's catalogue unusable (stale,
/// missing, damaged, of another format): a kept file is brought up to date in the background.
void foundUnusable(const db::Configuration& configuration);

/// Brings the search file of the configuration's catalogue up to date on this thread's
/// connection (outside a write), whether kept or not. False when it could not be (the
/// catalogue changed while it was read, or a file could not be written).
bool bringUpToDate(const db::Configuration& configuration);

/// Waits until no bringing up to date is queued or running.
void waitUntilIdle();

}  // namespace kartova::CatalogueSearchFile
