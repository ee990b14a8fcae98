#pragma once

#include <string>

namespace kartova::foundation {

/// Appends the UTF-8 bytes of the code point `code` (at most 0x10FFFF) to `out`.
void appendUtf8(std::string& out, char32_t code);

}  // namespace kartova::foundation
