#include "foundation/TextDirection.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include <unicode/ubidi.h>
#include <unicode/ustring.h>

namespace kartova::foundation {

bool startsRightToLeft(std::string_view text) {
    if (text.empty()) return false;
    const auto bytes = static_cast<std::int32_t>(text.size());
    // Ill-formed bytes become U+FFFD, which has no direction, so they are passed over.
    constexpr UChar32 kReplacement = 0xFFFD;
    std::int32_t units = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &units, text.data(), bytes, kReplacement, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide.data(), units, nullptr, text.data(), bytes, kReplacement, nullptr, &status);
    if (U_FAILURE(status)) return false;
    return ubidi_getBaseDirection(wide.data(), units) == UBIDI_RTL;
}

}  // namespace kartova::foundation
