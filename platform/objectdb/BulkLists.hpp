#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading the lists of many records at once, for work that walks the lists of every record of a
// large result (one query for all of them instead of one per record).
namespace kartova::db {

/// The row ids of a result's records, in result order; no record is loaded.
std::vector<std::int64_t> rowIds(const ResultsCore& results);
/// The row ids of a result's first `count` records (all when fewer match), without reading the
/// others' while its ids are not read yet; the records at these indexes then load from them.
std::vector<std::int64_t> firstRowIds(const ResultsCore& results, std::size_t count);

/// Gives `into` the ids `from` has read, when both are the same query of the same connection
/// and `into` has not read its own: a result shown from its first rows takes every id read
/// elsewhere (another thread's, handed over) instead of reading them. False when it did not.
bool adoptRowIds(const ResultsCore& into, const ResultsCore& from);

/// The row ids of a result's last `count` records in result order (all when fewer match), read
/// from the end of its order without reading the others' while its ids are not read yet.
std::vector<std::int64_t> lastRowIds(const ResultsCore& results, std::size_t count);

/// The sort keys of a result, in order (none for storage or list order): a reader that keeps
/// its first rows can look for them again along the first key.
std::vector<SortDescriptor> sortKeys(const ResultsCore& results);

/// The row ids of a result over a list of records (a category's products, say) whose first
/// sort key is at or before `bound` in the result's order, in that order: the list's rows whose
/// key lies within it are picked from the list's own index and an index of the key, and only
/// they are read, where a condition on the key would have each of the list's records read.
/// None for a result that is not a list's, has no sort, or whose first key is not a column.
std::optional<std::vector<std::int64_t>> listRowIdsUpTo(const ResultsCore& results, const Value& bound);

/// For each owner row of `className`, in the given order, the row ids its list of records
/// `listProperty` holds, in list order. Throws Error for an unknown type or a property that is
/// not a list of records.
std::vector<std::vector<std::int64_t>> listRowIds(Database& database, std::string_view className,
                                                  const std::vector<std::int64_t>& owners,
                                                  std::string_view listProperty);

/// For each owner row of `className`, in the given order, how many records its list of records
/// `listProperty` holds (a record held twice counts twice), counted with no element read.
/// Throws Error as listRowIds() does.
std::vector<std::size_t> listLengths(Database& database, std::string_view className,
                                     const std::vector<std::int64_t>& owners, std::string_view listProperty);

/// For each record row in `targets`, in the given order, the rows of `className` whose list of
/// records `listProperty` holds it, ascending and each once (the backlinks of many records in one
/// read). Throws Error as listRowIds() does.
std::vector<std::vector<std::int64_t>> listOwnerRowIds(Database& database, std::string_view className,
                                                       std::string_view listProperty,
                                                       const std::vector<std::int64_t>& targets);

/// The row id of a managed record (0 for an unmanaged one).
std::int64_t rowIdOf(const Object& object);

/// For each owner row of `className`, in the given order, the row id of the first record of its
/// list `listProperty`, or none for an empty list. Throws Error as listRowIds() does.
std::vector<std::optional<std::int64_t>> firstListRowIds(Database& database, std::string_view className,
                                                         const std::vector<std::int64_t>& owners,
                                                         std::string_view listProperty);

/// For each row of `className`, in the given order, the values of the scalar `properties`
/// (a null value for a row that does not exist). Throws Error for an unknown type or property.
std::vector<std::vector<Value>> rowValues(Database& database, std::string_view className,
                                          const std::vector<std::int64_t>& rows,
                                          const std::vector<std::string>& properties);

/// For each row of `className`, in the given order, the row id of the record its link
/// `linkProperty` holds: 0 for no record, or a row that does not exist. Throws Error for an
/// unknown type or a property that is not a link.
std::vector<std::int64_t> linkRowIds(Database& database, std::string_view className,
                                     const std::vector<std::int64_t>& rows, std::string_view linkProperty);

/// The same three reads over every row of `className` in [low, high) instead of given rows, in
/// row order: one pass over each table's order, for work that reads a whole range of rows.
/// Rows whose list is empty are left out of the lists.
std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> listRowIdsBetween(Database& database,
                                                                                 std::string_view className,
                                                                                 std::int64_t low, std::int64_t high,
                                                                                 std::string_view listProperty);
std::vector<std::pair<std::int64_t, std::int64_t>> firstListRowIdsBetween(Database& database,
                                                                         std::string_view className,
                                                                         std::int64_t low, std::int64_t high,
                                                                         std::string_view listProperty);
std::vector<std::pair<std::int64_t, std::vector<Value>>> rowValuesBetween(Database& database,
                                                                         std::string_view className,
                                                                         std::int64_t low, std::int64_t high,
                                                                         const std::vector<std::string>& properties);

/// The record of `className` with that row id (loaded on first access).
Object objectWithRowId(Database& database, std::string_view className, std::int64_t rowId);

}  // namespace kartova::db
