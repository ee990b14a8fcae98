#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>

namespace kartova::db {

/// Moves on with every commit to the database's file by any connection of the process, and when
/// the file is deleted: caches of the file's content compare it to tell they are stale.
std::uint64_t fileChangeCount(const Database& database);

}  // namespace kartova::db
