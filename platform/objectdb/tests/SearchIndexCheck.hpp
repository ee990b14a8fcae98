#pragma once

// Compares a type's search table, entry by entry (text, row, column, position), with one built
// afresh from the records the file holds now: the tables a database keeps current through its
// writes must hold exactly what indexing every record at once gives.

#include "objectdb/Internal.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kartova::db::test {

/// "" when the search table of `type` for `folding` (1: case, 3: case and diacritics) holds what
/// a table built from every record's `columns` holds; otherwise what differs (an empty table
/// counts as a difference: comparing nothing checks nothing).
inline std::string searchIndexDifference(const std::filesystem::path& file, const std::string& type,
                                         const std::vector<std::string>& columns, int folding) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) return "cannot open " + file.string();
    detail::registerTextFunctions(raw);
    std::string names;
    std::string folded;
    for (const auto& column : columns) {
        names += (names.empty() ? "\"" : ", \"") + column + "\"";
        folded += (folded.empty() ? "kv_fold(\"" : ", kv_fold(\"") + column + "\", " + std::to_string(folding) + ")";
    }
    const std::string kept = type + ".search." + std::to_string(folding);
    std::string problem;
    const auto exec = [&](const std::string& sql) {
        char* message = nullptr;
        if (problem.empty() && sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            problem = sql + ": " + (message ? message : "");
        }
        sqlite3_free(message);
    };
    const auto count = [&](const std::string& sql) -> long long {
        if (!problem.empty()) return -1;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            problem = sql + ": " + sqlite3_errmsg(raw);
            return -1;
        }
        const long long n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    };
    exec("CREATE VIRTUAL TABLE temp.rebuilt USING fts5(" + names + ", content='', tokenize='trigram case_sensitive 1')");
    exec("INSERT INTO temp.rebuilt (rowid, " + names + ") SELECT _id, " + folded + " FROM main.\"" + type + "\"");
    exec("CREATE VIRTUAL TABLE temp.keptEntries USING fts5vocab(main, '" + kept + "', instance)");
    exec("CREATE VIRTUAL TABLE temp.rebuiltEntries USING fts5vocab(temp, 'rebuilt', instance)");
    const long long keptCount = count("SELECT count(*) FROM temp.keptEntries");
    const long long rebuiltCount = count("SELECT count(*) FROM temp.rebuiltEntries");
    const long long onlyKept =
        count("SELECT count(*) FROM (SELECT * FROM temp.keptEntries EXCEPT SELECT * FROM temp.rebuiltEntries)");
    const long long onlyRebuilt =
        count("SELECT count(*) FROM (SELECT * FROM temp.rebuiltEntries EXCEPT SELECT * FROM temp.keptEntries)");
    sqlite3_close(raw);
    if (!problem.empty()) return problem;
    if (keptCount == rebuiltCount && onlyKept == 0 && onlyRebuilt == 0 && keptCount > 0) return "";
    return kept + ": " + std::to_string(keptCount) + " entries, rebuilt " + std::to_string(rebuiltCount) + "; " +
           std::to_string(onlyKept) + " only kept, " + std::to_string(onlyRebuilt) + " only rebuilt";
}

}  // namespace kartova::db::test
