#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// The query of a URL as item name to item value: names and values percent-decoded, the last of
/// repeated names wins, an item without "=" removes what earlier items of its name set. None when the text does not read
/// as a URL.
std::optional<std::map<std::string, std::string>> urlParams(std::string_view url);

/// The text with every byte outside the unreserved set (letters, digits, "-", ".", "_", "~")
/// written as "%XX", for putting into one component of a URL.
std::string percentEncodedComponent(std::string_view text);

/// The pieces of a link between separators, empty pieces kept ("a//b" gives "a", "", "b").
std::vector<std::string> linkPieces(std::string_view text, char separator);

}  // namespace kartova
