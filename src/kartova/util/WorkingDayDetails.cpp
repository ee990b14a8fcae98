#include "kartova/util/WorkingDayDetails.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace kartova {

namespace {

const Json* presentMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void requireObject(const Json& json) {
    if (!json.is_object()) throw DecodingError("expected an object");
}

std::optional<std::string> decodeText(const Json& object, const char* key) {
    const Json* value = presentMember(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw DecodingError(std::string("\"") + key + "\" is not a text");
    return value->get<std::string>();
}

std::optional<std::int64_t> decodeInteger(const Json& object, const char* key) {
    const Json* value = presentMember(object, key);
    if (!value) return std::nullopt;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
            throw DecodingError(std::string("\"") + key + "\" is out of range");
        }
        return value->get<std::int64_t>();
    }
    // 4.0 is still the integer 4; 4.5 is not an integer.
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (std::trunc(number) == number && std::fabs(number) < 9.2e18) return static_cast<std::int64_t>(number);
    }
    throw DecodingError(std::string("\"") + key + "\" is not an integer");
}

}  // namespace

WorkingHours WorkingHours::fromJson(const Json& json) {
    requireObject(json);
    return WorkingHours{decodeText(json, "open"), decodeText(json, "close")};
}

Json WorkingHours::toJson() const {
    Json json = Json::object();
    if (open) json["open"] = *open;
    if (close) json["close"] = *close;
    return json;
}

WorkingDayDetails WorkingDayDetails::fromJson(const Json& json) {
    requireObject(json);
    WorkingDayDetails day;
    day.name = decodeText(json, "name");
    day.weekDay = decodeInteger(json, "weekDay");
    if (const Json* hours = presentMember(json, "hours")) {
        if (!hours->is_array()) throw DecodingError("\"hours\" is not a list");
        auto& periods = day.hours.emplace();
        periods.reserve(hours->size());
        for (const auto& period : *hours) periods.push_back(WorkingHours::fromJson(period));
    }
    day.additionalText = decodeText(json, "additionalText");
    return day;
}

Json WorkingDayDetails::toJson() const {
    Json json = Json::object();
    if (name) json["name"] = *name;
    if (weekDay) json["weekDay"] = *weekDay;
    if (hours) {
        Json list = Json::array();
        for (const auto& period : *hours) list.push_back(period.toJson());
        json["hours"] = std::move(list);
    }
    if (additionalText) json["additionalText"] = *additionalText;
    return json;
}

std::optional<std::vector<WorkingDayDetails>> WorkingDayDetails::decodeList(const Json& usualDays) {
    if (!usualDays.is_array()) return std::nullopt;
    std::vector<WorkingDayDetails> days;
    days.reserve(usualDays.size());
    try {
        for (const auto& day : usualDays) days.push_back(fromJson(day));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    return days;
}

}  // namespace kartova
