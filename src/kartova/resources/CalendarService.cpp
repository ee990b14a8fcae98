#include "kartova/resources/CalendarService.hpp"

#include "foundation/SharedInstances.hpp"
#include "foundation/Json.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <cstdio>
#include <memory>
#include <optional>

namespace kartova {

const std::map<int, std::string>& CalendarService::weekDays() {
    static const std::map<int, std::string> days = {{1, "Sunday"},   {2, "Monday"}, {3, "Tuesday"}, {4, "Wednesday"},
                                                    {5, "Thursday"}, {6, "Friday"}, {7, "Saturday"}};
    return days;
}

const std::map<int, std::string>& CalendarService::weekNames() {
    // Kept for the process like the other shared instances, so that a fresh start (a test, a
    // drawing in another language) reads the names of its own language; built again when the
    // shopper switches language. The kept document cannot be freed, so its address stays its own.
    struct Kept {
        std::shared_ptr<const Json> language;
        std::optional<std::map<int, std::string>> names;
    };
    static auto* kept = [] {
        auto* made = new Kept;
        foundation::registerSharedInstanceReset("kartova.CalendarService.weekNames", [made] { *made = Kept{}; });
        return made;
    }();
    auto language = LocalizeManager::listDict();
    if (!kept->names || language != kept->language) {
        std::map<int, std::string> result;
        for (const auto& [number, englishName] : weekDays())
            result[number] = ResourceManager::shared().LocalizedStringBy("HomePage.NewShopDescrView." + englishName);
        kept->names = std::move(result);
        kept->language = std::move(language);
    }
    return *kept->names;
}

std::optional<int> CalendarService::currentDayNumber(const foundation::Calendar& calendar) {
    // The calendar numbers weekdays from Sunday whatever its first weekday, so no shift is due.
    const int day = calendar.weekday(foundation::Date::now());
    if (!weekDays().contains(day)) return std::nullopt;
    return day;
}

std::optional<int> CalendarService::weekdayNumber(std::string_view name) {
    for (const auto& [number, dayName] : weekDays()) {
        if (dayName == name) return number;
    }
    return std::nullopt;
}

namespace {

std::string formatInIsrael(foundation::Date date, const char* pattern,
                           foundation::TimeZone zone = foundation::TimeZone::current()) {
    // Hebrew has no letter case, so the names need no capitalising.
    const foundation::DateFormatter formatter(pattern, std::move(zone), "he_IL");
    return formatter.format(date);
}

}  // namespace

std::string dayOfWeekIsrael(foundation::Date date, foundation::TimeZone zone) {
    return formatInIsrael(date, "EEEE", std::move(zone));
}

std::string getMonthIsrael(foundation::Date date) { return formatInIsrael(date, "MMMM"); }

std::string getCurrentTimeString(foundation::Date date, std::string_view delimeter) {
    const auto parts = foundation::Calendar(foundation::TimeZone::current()).components(date);
    char hour[4];
    char minute[4];
    std::snprintf(hour, sizeof hour, "%02d", parts.hour);
    std::snprintf(minute, sizeof minute, "%02d", parts.minute);
    std::string text(hour);
    text.append(delimeter).append(minute);
    return text;
}

}  // namespace kartova
