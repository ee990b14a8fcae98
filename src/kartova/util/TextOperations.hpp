#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// "first_name" -> "firstName", "ID_number" -> "IDNumber": pieces split at `separator` (empty
/// ones dropped), the first kept as it is, each later one with its first letter upper-cased and
/// the rest lower-cased (Unicode title case). A text without the separator stays as it is; a
/// text of separators only becomes empty.
std::string camelCased(std::string_view text, char separator = '_');

/// `length` characters drawn uniformly from a-z, A-Z and 0-9 with the system's random source
/// (not a seeded sequence: the result serves as an unguessable state value).
std::string randomString(std::size_t length);

/// Drops the absent entries and joins the rest; none when that leaves only spaces and tabs.
std::optional<std::string> compactedAndJoined(const std::vector<std::optional<std::string>>& parts,
                                              const std::string& separator);

}  // namespace kartova
