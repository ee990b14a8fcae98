#pragma once

#include <string>
#include <string_view>

namespace kartova {

/// Two times joined by " - " as every time range of the screens shows them (delivery slots,
/// opening hours): non-breaking spaces around the hyphen and a word joiner after it, since a
/// wrapping line may otherwise break at the spaces or after the hyphen and leave "08:00 -" at
/// one line's end and "10:00" at the next. Either side may be empty (a missing open or close).
/// In a right-to-left language the range is a left-to-right isolate, so that it reads from-to
/// ("08:00 - 10:00") in both languages.
std::string timeRangeText(std::string_view from, std::string_view to);

}  // namespace kartova
