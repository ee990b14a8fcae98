#pragma once

#include "foundation/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// Dates and numbers as screens and records write them.
namespace DateExtensions {

/// The device's locale as an identifier ("he_IL"): its first preferred language, "en_US" when
/// it names none.
std::string deviceLocale();

/// The shared formatter of the retailer's user-record dates, "yyyy-MM-dd HH:mm:ss.SSSSSS". The
/// server writes them in UTC without a zone, so they are read as UTC, not in the device's zone.
const foundation::DateFormatter& iso8601();
/// The shared formatter of catalogue delta rows, unsaved basket products and refresh marks:
/// "yyyy-MM-dd'T'HH:mm:ss.SSSXXXXX" in UTC, POSIX locale.
const foundation::DateFormatter& iso8601_v2();
/// A server date: the user-record form (UTC) or any ISO 8601 form with its own zone.
std::optional<foundation::Date> parseServerDate(std::string_view text);

/// The text read with the pattern (device locale and zone); none for no text or no match.
std::optional<foundation::Date> dateFromString(const std::optional<std::string>& text, std::string_view format);
/// The date written with the pattern in `zone` (UTC when none), device locale.
std::string toString(foundation::Date date, std::string_view format,
                     std::optional<foundation::TimeZone> zone = std::nullopt);

/// A quantity without trailing zeros in the device's locale: 2.0 is "2", 1.50 is "1.5"; no
/// grouping, up to 16 fraction digits. "" when it cannot be written.
std::string removeZerosFromSuffix(double value);

}  // namespace DateExtensions

}  // namespace kartova
