#include "kartova/util/TimeRangeText.hpp"

namespace kartova {

std::string timeRangeText(std::string_view from, std::string_view to) {
    static constexpr std::string_view separator = "\u00A0-\u2060\u00A0";
    std::string text;
    text.reserve(from.size() + separator.size() + to.size());
    text.append(from).append(separator).append(to);
    return text;
}

}  // namespace kartova
