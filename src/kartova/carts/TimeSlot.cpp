#include "kartova/carts/TimeSlot.hpp"

#include "foundation/Date.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/TimeRangeText.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace kartova {

const db::ObjectSchema& TimeSlot::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("TimeSlot")
                                          .optionalString("price")
                                          .optionalString("delimeterDate")
                                          .optionalString("endDate")
                                          .string("slotId")
                                          .optionalString("startTime")
                                          .optionalDate("validUntil")
                                          .ignored("startInterval")
                                          .ignored("endInterval")
                                          .ignored("textForAddressDelivery")
                                          .build();
    return s;
}

namespace {

const foundation::DateFormatter& utcFormatter(const char* pattern) {
    // One per pattern; the formatters are thread-safe.
    static const foundation::DateFormatter dateTime(foundation::DateFormats::dateTime);
    static const foundation::DateFormatter dayMonthYear(foundation::DateFormats::dayMonthYear);
    static const foundation::DateFormatter hourMinute(foundation::DateFormats::hourMinute);
    const std::string_view wanted(pattern);
    if (wanted == foundation::DateFormats::dayMonthYear) return dayMonthYear;
    if (wanted == foundation::DateFormats::hourMinute) return hourMinute;
    return dateTime;
}

double interval(const std::optional<std::string>& text) {
    if (!text) return -1;
    const auto date = utcFormatter(foundation::DateFormats::dateTime).parse(*text);
    return date ? date->secondsSince1970 : -1;
}

}  // namespace

TimeSlot TimeSlot::fromTimeSlotParams(const Json& timeSlotParams) {
    TimeSlot slot;
    auto text = [&](const char* key) -> std::string {
        if (!timeSlotParams.is_object()) return {};
        const auto it = timeSlotParams.find(key);
        return it != timeSlotParams.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const char* key : {"slotId", "startTime", "endDate", "delimeterDate"}) slot.set(key, text(key));
    if (timeSlotParams.is_object()) {
        if (const auto price = timeSlotParams.find("price"); price != timeSlotParams.end() && price->is_string()) {
            slot.set("price", price->get<std::string>());
        }
    }
    return slot;
}

std::vector<TimeSlot> TimeSlot::parse(const Json& timeSlotsParams) {
    std::vector<TimeSlot> slots;
    if (!timeSlotsParams.is_array()) return slots;
    const double now = foundation::Date::now().secondsSince1970;
    struct Start {
        double seconds;
        std::string text;
        std::size_t slot;
    };
    std::vector<Start> starts;
    for (const auto& params : timeSlotsParams) {
        auto slot = fromTimeSlotParams(params);
        const auto start = slot.startTime();
        if (!start || start->empty()) continue;
        const auto date = utcFormatter(foundation::DateFormats::dateTime).parse(*start);
        if (!date || date->secondsSince1970 <= now) continue;
        starts.push_back({date->secondsSince1970, *start, slots.size()});
        slots.push_back(std::move(slot));
    }
    // By the time the text stands for: a server that does not pad its numbers writes 8:00 after
    // 10:00 as text. Equal times go by text, as padded texts always went; equal texts keep the
    // server's order.
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        return a.seconds != b.seconds ? a.seconds < b.seconds : a.text < b.text;
    });
    std::vector<TimeSlot> sorted;
    sorted.reserve(slots.size());
    for (const Start& start : starts) sorted.push_back(std::move(slots[start.slot]));
    return sorted;
}

double TimeSlot::startInterval() const { return interval(startTime()); }

double TimeSlot::endInterval() const { return interval(endDate()); }

std::array<std::string, 4> TimeSlot::weekDayDateHourMinutesStrings() const {
    const foundation::Date start{startInterval()};
    const foundation::Date end{endInterval()};
    // The weekday in UTC too, so it always names the day of the date shown beside it.
    return {dayOfWeekIsrael(start, foundation::TimeZone::utc()),
            utcFormatter(foundation::DateFormats::dayMonthYear).format(start),
            utcFormatter(foundation::DateFormats::hourMinute).format(start),
            utcFormatter(foundation::DateFormats::hourMinute).format(end)};
}

std::string TimeSlot::textForAddressDelivery() const {
    const auto [weekday, date, startHour, endHour] = weekDayDateHourMinutesStrings();
    return weekday + " " + date + ", " + timeRangeText(startHour, endHour);
}

}  // namespace kartova
