#include "kartova/elements/extensions/DateExtensions.hpp"

#include "foundation/NumberFormatter.hpp"
#include "foundation/PreferredLanguages.hpp"

#include <algorithm>

namespace kartova::DateExtensions {

std::string deviceLocale() {
    const auto languages = foundation::preferredLanguages();
    if (languages.empty() || languages.front().empty()) return "en_US";
    auto identifier = languages.front();
    std::replace(identifier.begin(), identifier.end(), '-', '_');
    return identifier;
}

const foundation::DateFormatter& iso8601() {
    static const foundation::DateFormatter formatter("yyyy-MM-dd HH:mm:ss.SSSSSS", foundation::TimeZone::utc());
    return formatter;
}

const foundation::DateFormatter& iso8601_v2() {
    static const foundation::DateFormatter formatter(foundation::DateFormats::iso8601Milliseconds,
                                                     foundation::TimeZone::utc());
    return formatter;
}

std::optional<foundation::Date> parseServerDate(std::string_view text) {
    if (auto date = iso8601().parse(text)) return date;
    return foundation::parseISO8601(text);
}

std::optional<foundation::Date> dateFromString(const std::optional<std::string>& text, std::string_view format) {
    if (!text) return std::nullopt;
    const foundation::DateFormatter formatter(std::string(format), foundation::TimeZone::current(), deviceLocale());
    return formatter.parse(*text);
}

std::string toString(foundation::Date date, std::string_view format, std::optional<foundation::TimeZone> zone) {
    const foundation::DateFormatter formatter(std::string(format), zone.value_or(foundation::TimeZone::utc()),
                                              deviceLocale());
    return formatter.format(date);
}

std::string removeZerosFromSuffix(double value) {
    foundation::NumberFormatter formatter(deviceLocale());
    formatter.setNumberStyle(foundation::NumberFormatter::Style::none);
    formatter.setMaximumFractionDigits(16);
    return formatter.string(value).value_or("");
}

}  // namespace kartova::DateExtensions
