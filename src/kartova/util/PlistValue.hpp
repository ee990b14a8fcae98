#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>

namespace kartova::plist {

/// Property-list dates travel through Json as binary values of this subtype holding the seconds
/// since 1970 (an 8-byte double), so a whole-file rewrite keeps them dates. Plain binary values
/// (no subtype) are property-list data.
inline constexpr std::uint64_t kDateSubtype = 0xD7;

Json makeDate(double secondsSince1970);
/// The seconds since 1970 of a date value; none for any other value.
std::optional<double> dateValue(const Json& value);

}  // namespace kartova::plist
