#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/Predicate.hpp"
#include "objectdb/Value.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova::db {

/// A small file of its own beside a database's file that answers a text search of one type with
/// no connection to the database, whose schema is far larger than what a search reads: the
/// type's searchable texts in trigram tables (one per folding, as the database's own), their
/// row ids the records' places in one order, and per place the record's row id, a few of its
/// columns and one text the caller adds (what the first rows of a result show and are scored by).
/// It holds the sizes and modification times of the database's file and log when it was written:
/// any later commit, whoever makes it (another program's plain SQL too), makes it stale.
struct SearchFileLayout {
    std::string className;
    /// One column; ties in row id order, as results order them.
    SortDescriptor sort;
    /// The columns kept for each place (read for the first places).
    std::vector<std::string> columns;
};

/// The search file of a database file for one folding (1 case, 3 case and diacritics): one
/// file each, as a new connection reads the whole schema of its file, and a search uses one.
std::filesystem::path searchFilePath(const std::filesystem::path& databaseFile, int folding);

/// The caller's text of each record (by row, in the order given), kept after the columns.
using SearchFileExtraTexts =
    std::function<std::vector<std::optional<std::string>>(Database& database, const std::vector<std::int64_t>& rows)>;

enum class SearchFileWrite {
    written,    // the file was written anew
    restamped,  // what it mirrors had not changed (another column, a checkpoint): only its stamps
    changed,    // the database changed while it was read: nothing written
    failed,
};

/// Brings the search files of `database`'s file up to date with what is committed, reading on
/// `database` (not in a write) in one read transaction. A new file is written beside and moved
/// into place, so a reader sees the old one or the new one whole.
SearchFileWrite writeSearchFile(Database& database, const SearchFileLayout& layout, const SearchFileExtraTexts& extra,
                                std::string* error = nullptr);

struct SearchFileMatch {
    /// Every matching record's row id, in the layout's order.
    std::vector<std::int64_t> rows;
    /// The first places' values: the layout's columns (as their properties read), then the extra
    /// text (null when the record has none).
    std::vector<std::vector<Value>> first;
    /// fileChangeCount of the database file this holds for (read before the file was checked).
    std::uint64_t fileChanges = 0;
};

enum class SearchFileState {
    answered,
    notAnswerable,  // a word the trigram tables cannot look up (under three characters, a NUL)
    unusable,       // missing, damaged, of another format, stale or for another layout
};

/// The records whose searchable texts hold every word (with `any`, one of them) as the
/// database's CONTAINS[c] (folding 1) or CONTAINS[cd] (folding 3) finds them in any of the
/// texts, in the layout's order, and the first `first` of them. `state` tells why there is no
/// answer: the database then answers the search itself.
std::optional<SearchFileMatch> matchSearchFile(const Configuration& configuration, const SearchFileLayout& layout,
                                               int folding, const std::vector<std::string>& words, bool any,
                                               std::size_t first, SearchFileState* state = nullptr);

/// Whether the search files of the configuration's file are there, readable, of this format and
/// layout, and hold for the database file as it is now.
bool searchFileCurrent(const Configuration& configuration, const SearchFileLayout& layout);

/// The format of the file; a file of another is unusable and written anew.
inline constexpr std::int64_t kSearchFileFormat = 1;

}  // namespace kartova::db
