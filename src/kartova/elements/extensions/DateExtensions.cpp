#include "kartova/elements/extensions/DateExtensions.hpp"

#include "foundation/NumberFormatter.hpp"
#include "foundation/PreferredLanguages.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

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
    // Every tile and basket line writes its amounts here: the formatter of the device's locale
    // is kept per thread rather than opened for each number.
    struct Kept {
        std::string locale;
        foundation::NumberFormatter formatter;
    };
    thread_local std::optional<Kept> kept;
    auto locale = deviceLocale();
    if (!kept || kept->locale != locale) {
        foundation::NumberFormatter formatter(locale);
        formatter.setNumberStyle(foundation::NumberFormatter::Style::none);
        formatter.setMaximumFractionDigits(16);
        kept.emplace(Kept{std::move(locale), std::move(formatter)});
    }
    return kept->formatter.string(value).value_or("");
}

}  // namespace kartova::DateExtensions
