#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/Value.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

// Reading one stored property of many records at once (one query instead of loading each
// record), for work that needs a field or two of every record of a large set.
namespace kartova::db {

/// For each row of `className`, in the given order, the stored value of the scalar property
/// `property`: null for a row that does not exist or a null value. Throws Error for an unknown
/// type or a property that is not stored in the record's own row.
std::vector<Value> columnValues(Database& database, std::string_view className, const std::vector<std::int64_t>& rows,
                                std::string_view property);

/// The same for every record of a result, in the result's order, read in the one statement that
/// orders the result (its ids are neither kept nor sent back to SQLite); empty for an invalid
/// result. Throws Error as above.
std::vector<Value> columnValues(const ResultsCore& results, std::string_view property);

}  // namespace kartova::db
