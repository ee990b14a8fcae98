#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Bytes derived from the records of one type, kept in the file beside them in chunks of
// consecutive rows, for work that reads a large share of a type at once: a chunk is one read
// where the records would be several per row. Triggers note the chunks that writes to the named
// columns and lists make stale, and every commit packs them again before it ends, whoever writes.
namespace kartova::db {

struct PackedRows {
    /// Names the tables ("<name>" and "<name>.stale") and triggers the file holds for it.
    std::string name;
    std::string className;
    /// Scalar properties of the type and lists of records of the type the bytes are made from.
    std::vector<std::string> columns;
    std::vector<std::string> lists;
    /// Lists of the records a list of the type holds: {list of the type, list of its records}.
    std::vector<std::pair<std::string, std::string>> listedLists;
    /// The bytes of each row in [low, high) (ascending, none empty; rows left out have none),
    /// read in the open write transaction.
    std::function<std::vector<std::pair<std::int64_t, std::string>>(Database&, std::int64_t low, std::int64_t high)>
        pack;
};

/// Keeps the packed rows in every file that holds the type, from its next commit on (the first
/// one makes the tables and packs every row). Process-wide; a name registered again replaces it.
void keepPackedRows(PackedRows rows);

/// Stops keeping and reading the packed rows of that name (files keep their tables, and their
/// triggers go on noting stale chunks, packed again once the name is kept again).
void forgetPackedRows(std::string_view name);

/// The open write transaction's commit leaves the chunks stale for the next commit to pack: for a
/// long write that another one follows (until then, readers find those rows not packed).
void leavePackedRowsStale(Database& database);

/// Makes the packed rows of `name` current in the file now (in a write transaction of its own
/// unless one is open). False when nothing is registered by that name or the file lacks the type.
bool packRowsNow(Database& database, std::string_view name);

/// The packed bytes of some rows, read in one statement.
struct PackedRowsRead {
    /// Per asked row, in the asked order: its bytes, or empty when the file holds none current
    /// (no table yet, a chunk written in the open transaction, a row that is no record).
    std::vector<std::string_view> rows;
    /// What the views point into.
    std::vector<std::string> chunks;
};
PackedRowsRead readPackedRows(Database& database, std::string_view name, const std::vector<std::int64_t>& rows);

/// The same without a copy of the chunks: `visit(i, bytes)` for each asked row i (its index in
/// `rows`) the file holds current bytes of, in row order, while its chunk is read (the bytes are
/// valid during the call only).
void visitPackedRows(Database& database, std::string_view name, const std::vector<std::int64_t>& rows,
                     const std::function<void(std::size_t, std::string_view)>& visit);

/// Keeps the values of one number column of a type packed by row (packed rows named
/// "<class>.<column>.order"), so a set of its rows is put in that column's order without reading
/// their records. Process-wide, like keepPackedRows.
void keepPackedOrder(const std::string& className, const std::string& column);

/// `rows` of the type in the order of `column` (ties by row id, ascending), as SQL's ORDER BY
/// gives it (a null before every number), from the packed order kept of that column; rows the
/// file holds no current bytes of are read from the table in one statement, and rows that are no
/// record are left out. Nullopt when no order of that column is kept. A set of a fair share of the
/// type's rows makes the connection keep the column's whole order, from which later sets (until a
/// commit packs the column's rows again) are ordered without reading.
std::optional<std::vector<std::int64_t>> rowsInPackedOrder(Database& database, std::string_view className,
                                                           std::string_view column, bool ascending,
                                                           const std::vector<std::int64_t>& rows);

/// Whether this connection holds the whole order of `column` current with the file (read by an
/// earlier rowsInPackedOrder of a large set), so any set of the rows is ordered with no read.
bool holdsPackedOrder(Database& database, std::string_view className, std::string_view column, bool ascending);

/// Whether rowsInPackedOrder orders a set of `rows` rows with no record read: the connection
/// holds the whole order, or the set is large enough that it reads and keeps it.
bool ordersFromWholePackedOrder(Database& database, std::string_view className, std::string_view column,
                                bool ascending, std::size_t rows);

}  // namespace kartova::db
