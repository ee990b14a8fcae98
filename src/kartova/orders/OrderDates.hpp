#pragma once

#include "foundation/Date.hpp"

#include <optional>
#include <string>

namespace kartova {

/// The dates of the order screens, one style on every screen ("Wednesday, 31.12.25"): written in
/// the active language ("he_IL" for Hebrew, "en_GB" otherwise), day before month.
namespace OrderDates {

/// The locale of the active interface language.
std::string localeIdentifier();
/// A day of the order screens in that zone: the full weekday, a comma, then day.month.two-digit
/// year.
std::string dayText(foundation::Date date, const foundation::TimeZone& zone);
/// The header's date, and the order cards': `dayText` in the device's zone.
std::string headerText(foundation::Date date);
/// A pick-up slot's day: `dayText` of a "yyyy-MM-dd HH:mm:ss" start read in the device's zone;
/// "" for a text that does not read.
std::string pickupDayText(const std::string& startTime);

/// A home delivery's slot: `dayText`, a comma, then "HH:mm - HH:mm" with the figures the server
/// wrote (read as UTC), the hours kept together (`timeRangeText`); "" for a slot whose start does
/// not read.
std::string deliverySlotText(const std::optional<std::string>& startTime, const std::optional<std::string>& endTime);

}  // namespace OrderDates

}  // namespace kartova
