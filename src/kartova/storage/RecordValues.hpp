#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Object.hpp"

#include <optional>
#include <vector>

namespace kartova {

/// A new unmanaged record of `schema` made from a value, as records are made from a value in
/// the object database: a dictionary sets the properties its members name (unknown members are
/// ignored, missing ones keep their defaults), an array sets the stored properties in
/// declaration order. Nested dictionaries or arrays fill links and lists of links with new
/// unmanaged records of the type found in `types`. None when the value is neither a dictionary
/// nor an array, or when a member does not fit its property.
std::optional<db::Object> makeRecord(const db::ObjectSchema& schema, const Json& value,
                                     const std::vector<const db::ObjectSchema*>& types);
/// The same, finding linked types among the user database's record types.
std::optional<db::Object> makeRecord(const db::ObjectSchema& schema, const Json& value);

}  // namespace kartova
