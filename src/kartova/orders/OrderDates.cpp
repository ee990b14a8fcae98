#include "kartova/orders/OrderDates.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/util/TimeRangeText.hpp"

namespace kartova::OrderDates {

std::string localeIdentifier() { return PlatformActiveUILanguageCode() == "he" ? "he_IL" : "en_GB"; }

std::string dayText(foundation::Date date, const foundation::TimeZone& zone) {
    return foundation::DateFormatter("EEEE, dd.MM.yy", zone, localeIdentifier()).format(date);
}

std::string headerText(foundation::Date date) { return dayText(date, foundation::TimeZone::current()); }

std::string pickupDayText(const std::string& startTime) {
    const auto zone = foundation::TimeZone::current();
    const auto start = foundation::DateFormatter("yyyy-MM-dd HH:mm:ss", zone).parse(startTime);
    if (!start) return "";
    return dayText(*start, zone);
}

std::string deliverySlotText(const std::optional<std::string>& startTime, const std::optional<std::string>& endTime) {
    const auto utc = foundation::TimeZone::utc();
    const foundation::DateFormatter reader("yyyy-MM-dd HH:mm:ss", utc);
    const auto start = startTime ? reader.parse(*startTime) : std::nullopt;
    if (!start) return "";
    const foundation::DateFormatter hour("HH:mm", utc);
    const auto end = endTime ? reader.parse(*endTime) : std::nullopt;
    const std::string day = dayText(*start, utc) + ", ";
    return day + (end ? timeRangeText(hour.format(*start), hour.format(*end)) : hour.format(*start));
}

}  // namespace kartova::OrderDates
