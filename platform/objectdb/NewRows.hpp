#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kartova::db {

/// New records of one type written as a file of rows gives them, each by one prepared insert of
/// its row (and one per element of its lists), with no record made of it: for files of many new
/// records, where a record per row costs more than the row's write. Properties not given take
/// their defaults, as in a record made of the type. Observers hear of the type as of add(); the
/// tables' triggers run as for any write. Used inside a write transaction on the database's owner
/// thread.
class NewRowWriter {
public:
    /// `properties`: indexes of the type's stored scalars, links and lists of records, each once.
    /// Throws Error for an unknown type, or any other property.
    NewRowWriter(Database& database, std::string_view className, std::vector<int> properties);
    ~NewRowWriter();
    NewRowWriter(const NewRowWriter&) = delete;
    NewRowWriter& operator=(const NewRowWriter&) = delete;

    /// Inserts a row: `values[k]` for properties[k], a scalar's value (converted to its type) or
    /// a link's target row id (null for none), an empty one (or one past the end) leaving the
    /// default; `lists[k]` the row ids a list property holds. The new row's id, or 0 when a record
    /// has its primary key already (then nothing is written).
    std::int64_t insert(const std::vector<std::optional<Value>>& values,
                        const std::vector<std::vector<std::int64_t>>& lists);

    /// The row id of the record of type `className` with the key (0 for none), from its key's index.
    std::int64_t rowOfKey(std::string_view className, const Value& key);
    /// The same for a type of the database, found once by the caller: for a look-up per row.
    std::int64_t rowOfKey(const ObjectSchema& schema, const Value& key);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kartova::db
