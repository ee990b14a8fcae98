#pragma once

#include "objectdb/Database.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kartova::db {

/// Moves on with every commit to the database's file by any connection of the process, and when
/// the file is deleted: caches of the file's content compare it to tell they are stale.
std::uint64_t fileChangeCount(const Database& database);
/// The same for a file, with no connection to it.
std::uint64_t fileChangeCount(const std::filesystem::path& file);

/// Moves on with every commit by a connection of the process that wrote records (or lists) of
/// the type, and with every change that may touch any type (a set-up, a migration, the file
/// deleted): caches of one type's records compare it, and outlive commits to other types.
/// Columns the database keeps itself count for the type whose records were written.
std::uint64_t typeChangeCount(const Database& database, std::string_view className);

/// True when this connection has read a whole result since the last commit to its file: SQLite
/// then still holds the pages it read, where after a commit (or on a new connection) it reads
/// them anew.
bool readSinceFileChanged(const Database& database);

/// True when the file the connection reads was renamed or deleted since it was opened: a file
/// made anew at its path is then another file, which only a new connection reads.
bool fileMoved(const Database& database);

/// The number of connections kept open for reuse: a worker thread's connection, once nothing
/// holds it, waits for the next thread that opens the same file with the same configuration.
std::size_t idleConnectionCount();
/// Whether this thread holds a connection to the file, or one waits for reuse: reading it then
/// opens nothing.
bool connectionAtHand(const std::filesystem::path& file);
/// Closes the connections kept for reuse (the process then opens its files as a launch does).
void closeIdleConnections();

}  // namespace kartova::db
