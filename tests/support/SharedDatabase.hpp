#pragma once

#include "support/ShareFolder.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Schema.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace kartova::test {

namespace detail {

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

/// Opens the database `configuration` names, as db::Database::open does. A file not made yet is
/// first copied from the share's empty database of the same record types and version
/// (sharedDatabase), so the case finds the tables it would have made: making them cost a screen
/// case more than its catalogue's few records.
inline std::shared_ptr<db::Database> openDatabase(const db::Configuration& configuration) {
    std::error_code ec;
    if (!configuration.readOnly && !configuration.file.empty() && !std::filesystem::exists(configuration.file, ec) &&
        !detail::hasLogBeside(configuration.file)) {
        std::ostringstream layout;
        layout << configuration.schemaVersion;
        for (const auto* type : configuration.objectTypes) layout << '|' << (type ? type->fingerprint() : "");
        std::ostringstream name;
        name << "empty-" << std::hex << std::hash<std::string>{}(layout.str()) << ".kdb";
        const auto kept = sharedDatabase(name.str(), [&configuration](const std::filesystem::path& into) {
            auto made = configuration;
            made.file = into;
            db::Database::open(made);
        });
        if (!kept.empty()) {
            std::filesystem::create_directories(configuration.file.parent_path(), ec);
            if (!std::filesystem::copy_file(kept, configuration.file, ec) || ec) detail::removeDatabaseFiles(configuration.file);
        }
    }
    return db::Database::open(configuration);
}

/// openDatabase of the process's default configuration.
inline std::shared_ptr<db::Database> openDatabase() { return openDatabase(db::Configuration::defaultConfiguration()); }

}  // namespace kartova::test
