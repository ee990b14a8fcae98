#include "foundation/TextDirection.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include <unicode/ubidi.h>
#include <unicode/ustring.h>

namespace kartova::foundation {

namespace {

/// The base direction ICU finds for a text: that of its first character with a strong direction,
/// neutral when none has one.
UBiDiDirection baseDirection(std::string_view text) {
    if (text.empty()) return UBIDI_NEUTRAL;
    const auto bytes = static_cast<std::int32_t>(text.size());
    // Ill-formed bytes become U+FFFD, which has no direction, so they are passed over.
    constexpr UChar32 kReplacement = 0xFFFD;
    std::int32_t units = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &units, text.data(), bytes, kReplacement, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return UBIDI_NEUTRAL;
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide.data(), units, nullptr, text.data(), bytes, kReplacement, nullptr, &status);
    if (U_FAILURE(status)) return UBIDI_NEUTRAL;
    return ubidi_getBaseDirection(wide.data(), units);
}

}  // namespace

bool startsRightToLeft(std::string_view text) { return baseDirection(text) == UBIDI_RTL; }

bool hasStrongDirection(std::string_view text) { return baseDirection(text) != UBIDI_NEUTRAL; }

}  // namespace kartova::foundation
