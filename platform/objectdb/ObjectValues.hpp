#pragma once

#include "objectdb/Object.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <string_view>
#include <utility>
#include <vector>

namespace kartova::db {

/// Writes several scalar properties (by property index) of `object` at once: a managed record
/// gets one UPDATE of those columns (inside a write transaction), an unmanaged one plain
/// assignments. Observers hear of each property as with setValue(). Links and lists are not
/// scalars; a changed primary key is refused as by setValue().
void setValues(Object& object, const std::vector<std::pair<int, Value>>& values);

/// The value a scalar property takes from text, as Object::setValueFromText() writes it. Throws
/// Error when the text does not convert.
Value valueFromText(const Property& property, std::string_view text);

}  // namespace kartova::db
