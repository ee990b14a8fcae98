#pragma once

#include "objectdb/Object.hpp"
#include "objectdb/Value.hpp"

#include <utility>
#include <vector>

namespace kartova::db {

/// Writes several scalar properties (by property index) of `object` at once: a managed record
/// gets one UPDATE of those columns (inside a write transaction), an unmanaged one plain
/// assignments. Observers hear of each property as with setValue(). Links and lists are not
/// scalars; a changed primary key is refused as by setValue().
void setValues(Object& object, const std::vector<std::pair<int, Value>>& values);

}  // namespace kartova::db
