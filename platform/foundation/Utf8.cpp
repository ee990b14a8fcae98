#include "foundation/Utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace kartova::foundation {

void appendUtf8(std::string& out, char32_t code) {
    std::uint8_t bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(code));
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

}  // namespace kartova::foundation
