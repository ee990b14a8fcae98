#include "kartova/util/FormatCharacters.hpp"

#include <cstdint>

namespace kartova {

std::string withoutFormatCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        std::uint32_t cp = c;
        if (length == 2) cp = c & 0x1F;
        if (length == 3) cp = c & 0x0F;
        if (length == 4) cp = c & 0x07;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        const bool format = cp == 0xAD || (cp >= 0x600 && cp <= 0x605) || cp == 0x61C || cp == 0x6DD || cp == 0x70F ||
                            cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
                            (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x206F) || cp == 0xFEFF ||
                            (cp >= 0xFFF9 && cp <= 0xFFFB) || cp == 0x110BD || (cp >= 0x1D173 && cp <= 0x1D17A) ||
                            cp == 0xE0001 || (cp >= 0xE0020 && cp <= 0xE007F);
        if (!format) out.append(text, i, length);
        i += length;
    }
    return out;
}

}  // namespace kartova
