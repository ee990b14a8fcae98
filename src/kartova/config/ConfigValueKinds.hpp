#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a value of the platform configuration document is taken for each kind of field. Every
// reader gets the value a key-path lookup found (nullptr when nothing was there) and gives none
// when the value is missing: absent, null, or of another kind. Nothing here logs: only absence
// is logged, by the lookup.
namespace kartova::config {

/// A JSON string, unchanged ("" is a value).
std::optional<std::string> textValue(const Json* value);
/// A JSON number with an exact integral value in the signed 64-bit range (12.0 is 12, 12.5 is
/// missing). Booleans are not numbers.
std::optional<std::int64_t> integerValue(const Json* value);
/// Any JSON number.
std::optional<double> numberValue(const Json* value);
/// JSON true or false, or the numbers 1 and 0.
std::optional<bool> booleanValue(const Json* value);
/// A JSON array whose elements are all Integers (an empty array is a value).
std::optional<std::vector<std::int64_t>> integerListValue(const Json* value);
/// Any JSON array, elements unchanged.
std::optional<Json> listValue(const Json* value);
/// A JSON array of JSON objects.
std::optional<Json> objectListValue(const Json* value);
/// Any JSON value but null.
std::optional<Json> rawValue(const Json* value);

}  // namespace kartova::config
