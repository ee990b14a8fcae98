#pragma once

#include <string_view>

namespace kartova::foundation {

/// Whether the first character of `text` (UTF-8) with a strong direction of its own reads right
/// to left; false when no character has one (digits, punctuation and ill-formed bytes have none).
bool startsRightToLeft(std::string_view text);

/// Whether any character of `text` (UTF-8) has a strong direction of its own; a text of digits
/// and signs alone has none, and reads in the direction of the line it stands on.
bool hasStrongDirection(std::string_view text);

}  // namespace kartova::foundation
