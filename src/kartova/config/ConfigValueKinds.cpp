#include "kartova/config/ConfigValueKinds.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kartova::config {

std::optional<std::string> textValue(const Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::int64_t> integerValue(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // False for NaN and infinities; 2^63 itself is out of range.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

std::optional<double> numberValue(const Json* value) {
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<bool> booleanValue(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) {
        const double number = value->get<double>();
        if (number == 1.0) return true;
        if (number == 0.0) return false;
    }
    return std::nullopt;
}

std::optional<std::vector<std::int64_t>> integerListValue(const Json* value) {
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::int64_t> numbers;
    numbers.reserve(value->size());
    for (const auto& element : *value) {
        const auto number = integerValue(&element);
        if (!number) return std::nullopt;  // one foreign element spoils the whole list
        numbers.push_back(*number);
    }
    return numbers;
}

std::optional<Json> listValue(const Json* value) {
    if (!value || !value->is_array()) return std::nullopt;
    return *value;
}

std::optional<Json> objectListValue(const Json* value) {
    if (!value || !value->is_array()) return std::nullopt;
    if (!std::all_of(value->begin(), value->end(), [](const Json& element) { return element.is_object(); })) {
        return std::nullopt;
    }
    return *value;
}

std::optional<Json> rawValue(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    return *value;
}

}  // namespace kartova::config
