#pragma once

#include "foundation/Date.hpp"

#include <optional>
#include <string>

namespace kartova {

/// The dates of the order screens, written in the active language ("he_IL" for Hebrew, "en_GB"
/// otherwise) and the device's zone, day before month.
namespace OrderDates {

/// The locale of the active interface language.
std::string localeIdentifier();
/// The header's date: the full weekday, a comma, then day.month.two-digit year.
std::string headerText(foundation::Date date);
/// A pick-up slot's day: the weekday and the date "yyyy/MM/dd" of a "yyyy-MM-dd HH:mm:ss" start
/// read in the device's zone; "" for a text that does not read.
std::string pickupDayText(const std::string& startTime);

/// A home delivery's slot: "<weekday> dd/MM/yyyy, HH:mm - HH:mm" with the figures the server
/// wrote (read as UTC), the weekday in the active language, the hours kept together
/// (`timeRangeText`); "" for a slot whose start does not read.
std::string deliverySlotText(const std::optional<std::string>& startTime, const std::optional<std::string>& endTime);

}  // namespace OrderDates

}  // namespace kartova
