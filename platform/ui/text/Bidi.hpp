#pragma once

#include <string>
#include <string_view>

namespace kartova::ui {

/// `run` set apart as a left-to-right isolate (U+2066 ... U+2069): inside a right-to-left line
/// it keeps its own order, so a card number's digit groups ("6001 2345") are not swapped. The
/// marks take no room when drawn or measured.
std::string leftToRightIsolate(std::string_view run);

}  // namespace kartova::ui
