#pragma once

#include "foundation/Date.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// Week-day numbering shared by the store hours: 1 = Sunday ... 7 = Saturday, in every calendar
/// whatever its first weekday.
class CalendarService {
public:
    CalendarService() = delete;

    /// Today's day number in `calendar` (the device's zone by default) at the main clock's now.
    static std::optional<int> currentDayNumber(const foundation::Calendar& calendar = foundation::Calendar());
    /// The number of the day whose English name is exactly `name` ("Sunday" ... "Saturday").
    static std::optional<int> weekdayNumber(std::string_view name);
    /// The English day names by number.
    static const std::map<int, std::string>& weekDays();
    /// The day names by number in the active language; kept until the language changes or the
    /// shared instances are reset.
    static const std::map<int, std::string>& weekNames();
};

/// The weekday name of `date` in the "he_IL" locale (Sunday first), in the device's zone unless
/// another is given.
std::string dayOfWeekIsrael(foundation::Date date, foundation::TimeZone zone = foundation::TimeZone::current());
/// The month name of `date` in the "he_IL" locale (January first), in the device's zone.
std::string getMonthIsrael(foundation::Date date);
/// Hour and minute of `date` in the device's zone, two digits each, joined by `delimeter`.
std::string getCurrentTimeString(foundation::Date date, std::string_view delimeter);

}  // namespace kartova
