#pragma once

#include <string>
#include <string_view>

namespace kartova::foundation {

/// Appends the UTF-8 bytes of the code point `code` (at most 0x10FFFF) to `out`.
void appendUtf8(std::string& out, char32_t code);

/// Whether `text` is well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool isValidUtf8(std::string_view text);

/// `text` with each maximal ill-formed subsequence replaced by U+FFFD (the Unicode standard's
/// practice). Texts are made valid this way before anything lays them out or measures them, so
/// both count the same characters.
std::string replacingMalformedUtf8(std::string_view text);

}  // namespace kartova::foundation
