#pragma once

#include <string>
#include <string_view>

namespace kartova::ui {

/// Whether `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

/// `text` with each maximal ill-formed subsequence replaced by U+FFFD (the Unicode standard's
/// practice). Texts are made valid this way before anything lays them out or measures them, so
/// both count the same characters.
std::string replacingMalformedUtf8(std::string_view text);

}  // namespace kartova::ui
