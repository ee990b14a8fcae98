#include "kartova/elements/extensions/DateExtensions.hpp"

#include "foundation/NumberFormatter.hpp"
#include "foundation/PreferredLanguages.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// Every basket line asks the shopper's age, which reads her birth date, and lists print their
// dates a row at a time: the formatters of the last few patterns are kept per thread rather
// than opened for each call.
const foundation::DateFormatter& keptFormatter(std::string_view format, const foundation::TimeZone& zone) {
    struct Kept {
        std::string pattern;
        foundation::TimeZone zone;
        std::string locale;
        foundation::DateFormatter formatter;
    };
    constexpr std::size_t kKeptFormatters = 8;
    thread_local std::vector<Kept> kept;
    auto locale = deviceLocale();
    for (const auto& entry : kept) {
        if (entry.pattern == format && entry.zone == zone && entry.locale == locale) return entry.formatter;
    }
    if (kept.size() == kKeptFormatters) kept.erase(kept.begin());
    foundation::DateFormatter formatter(std::string(format), zone, locale);
    kept.push_back(Kept{std::string(format), zone, std::move(locale), std::move(formatter)});
    return kept.back().formatter;
}

}  // namespace

std::optional<foundation::Date> dateFromString(const std::optional<std::string>& text, std::string_view format) {
    if (!text) return std::nullopt;
    return keptFormatter(format, foundation::TimeZone::current()).parse(*text);
}

std::string toString(foundation::Date date, std::string_view format, std::optional<foundation::TimeZone> zone) {
    return keptFormatter(format, zone.value_or(foundation::TimeZone::utc())).format(date);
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
