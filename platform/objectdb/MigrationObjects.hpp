#pragma once

#include "objectdb/Database.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::db {

/// One stored record of a file that a migration moves on: its stored values by property name,
/// those of properties the new schema dropped included, and the same record under the new
/// schema (null when the new schema does not list the type).
struct MigrationObject {
    /// The stored value of `property` as the old file holds it (a null value when it holds none);
    /// nullopt when the file has no such property.
    std::optional<Value> oldValue(std::string_view property) const;

    Object newObject;
    std::vector<std::pair<std::string, Value>> oldValues;
};

/// Visits every record of a type that the old file holds, in storage order; nothing when it
/// holds none. Changes go through `newObject`. Only inside a migration block.
void enumerateObjects(Migration& migration, std::string_view className,
                      const std::function<void(MigrationObject&)>& visit);

}  // namespace kartova::db
