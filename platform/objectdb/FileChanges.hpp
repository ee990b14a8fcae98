#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>

namespace kartova::db {

/// Moves on with every commit to the database's file by any connection of the process, and when
/// the file is deleted: caches of the file's content compare it to tell they are stale.
std::uint64_t fileChangeCount(const Database& database);

/// True when the file the connection reads was renamed or deleted since it was opened: a file
/// made anew at its path is then another file, which only a new connection reads.
bool fileMoved(const Database& database);

}  // namespace kartova::db
