#include "kartova/util/TimeRangeText.hpp"

#include "kartova/util/Utilities.hpp"
#include "ui/text/Bidi.hpp"

namespace kartova {

std::string timeRangeText(std::string_view from, std::string_view to) {
    static constexpr std::string_view separator = "\u00A0-\u2060\u00A0";
    std::string text;
    text.reserve(from.size() + separator.size() + to.size());
    text.append(from).append(separator).append(to);
    // In a right-to-left line the range is set apart as a left-to-right run: left to the line,
    // the two times swap places and read closing first.
    return Utilities::isRTL() ? ui::leftToRightIsolate(text) : text;
}

}  // namespace kartova
