#include "foundation/JsonReader.hpp"

#include "foundation/Log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kartova::foundation {

namespace {

const Json& nullJson() {
    static const Json value;
    return value;
}

std::int64_t truncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or past it clamps.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int64_t clampUnsigned(std::uint64_t value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return value > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(value);
}

// The whole text must be a number: no blanks, no trailing characters.
std::optional<std::int64_t> parseIntegerText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t whole = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, whole);
    if (ec == std::errc() && ptr == end) return whole;
    double real = 0;
    auto [rptr, rec] = std::from_chars(text.data(), end, real);
    if (rec == std::errc() && rptr == end) return truncateToInt64(real);
    return std::nullopt;
}

std::optional<double> parseDoubleText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double real = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, real);
    if (ec == std::errc() && ptr == end) return real;
    return std::nullopt;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

JsonReader JsonReader::operator[](std::string_view key) const {
    if (!value_ || !value_->is_object()) return {};
    const auto& object = value_->get_ref<const Json::object_t&>();
    auto it = object.find(key);
    return it == object.end() ? JsonReader{} : JsonReader(&it->second);
}

JsonReader JsonReader::operator[](std::size_t index) const {
    if (!value_ || !value_->is_array() || index >= value_->size()) return {};
    return JsonReader(&(*value_)[index]);
}

JsonReader JsonReader::operator[](int index) const {
    if (index < 0) return {};
    return (*this)[static_cast<std::size_t>(index)];
}

bool JsonReader::isNull() const { return !value_ || value_->is_null(); }

const Json& JsonReader::json() const { return value_ ? *value_ : nullJson(); }

std::size_t JsonReader::size() const {
    if (!value_ || !(value_->is_object() || value_->is_array())) return 0;
    return value_->size();
}

std::optional<std::string> JsonReader::string() const {
    if (!value_ || !value_->is_string()) return std::nullopt;
    return value_->get_ref<const std::string&>();
}

std::optional<std::int64_t> JsonReader::int64() const {
    if (!value_) return std::nullopt;
    switch (value_->type()) {
        case Json::value_t::number_integer: return value_->get<std::int64_t>();
        case Json::value_t::number_unsigned: return clampUnsigned(value_->get<std::uint64_t>());
        case Json::value_t::number_float: return truncateToInt64(value_->get<double>());
        case Json::value_t::boolean: return value_->get<bool>() ? 1 : 0;
        default: return std::nullopt;
    }
}

std::optional<double> JsonReader::double_() const {
    if (!value_) return std::nullopt;
    if (value_->is_number()) return value_->get<double>();
    if (value_->is_boolean()) return value_->get<bool>() ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<bool> JsonReader::boolean() const {
    if (!value_) return std::nullopt;
    if (value_->is_boolean()) return value_->get<bool>();
    if (value_->is_number()) return value_->get<double>() != 0.0;
    return std::nullopt;
}

std::optional<std::vector<JsonReader>> JsonReader::array() const {
    if (!value_ || !value_->is_array()) return std::nullopt;
    std::vector<JsonReader> items;
    items.reserve(value_->size());
    for (const auto& item : *value_) items.emplace_back(&item);
    return items;
}

std::optional<std::map<std::string_view, JsonReader>> JsonReader::dictionary() const {
    if (!value_ || !value_->is_object()) return std::nullopt;
    std::map<std::string_view, JsonReader> members;
    for (const auto& [key, member] : value_->get_ref<const Json::object_t&>()) {
        members.emplace(std::string_view(key), JsonReader(&member));
    }
    return members;
}

std::string JsonReader::stringValue() const {
    if (!value_) return {};
    switch (value_->type()) {
        case Json::value_t::string: return value_->get_ref<const std::string&>();
        case Json::value_t::boolean: return value_->get<bool>() ? "true" : "false";
        case Json::value_t::number_integer: return std::to_string(value_->get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(value_->get<std::uint64_t>());
        case Json::value_t::number_float: return formatJsonNumber(value_->get<double>());
        default: return {};
    }
}

std::int64_t JsonReader::intValue() const {
    if (auto number = int64()) return *number;
    if (value_ && value_->is_string()) {
        return parseIntegerText(value_->get_ref<const std::string&>()).value_or(0);
    }
    return 0;
}

double JsonReader::doubleValue() const {
    if (auto number = double_()) return *number;
    if (value_ && value_->is_string()) {
        return parseDoubleText(value_->get_ref<const std::string&>()).value_or(0.0);
    }
    return 0.0;
}

bool JsonReader::boolValue() const {
    if (auto flag = boolean()) return *flag;
    if (value_ && value_->is_string()) {
        const auto& text = value_->get_ref<const std::string&>();
        if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
        auto number = parseDoubleText(text);
        return number && *number != 0.0;
    }
    return false;
}

std::vector<JsonReader> JsonReader::arrayValue() const { return array().value_or(std::vector<JsonReader>{}); }

std::map<std::string_view, JsonReader> JsonReader::dictionaryValue() const {
    return dictionary().value_or(std::map<std::string_view, JsonReader>{});
}

std::size_t jsonNestingDepth(std::string_view text) {
    // Brackets inside strings do not count; the parser rejects whatever else is malformed.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> parseJson(std::string_view text) {
    // Whatever walks a value later (printing, copying, decoding) recurses per level, so a
    // document nested past the limit is refused here rather than overflowing the stack above.
    if (jsonNestingDepth(text) > kMaxJsonDepth) {
        log(LogLevel::error, "JSON refused: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return std::nullopt;
    }
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string formatJsonNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    return Json(value).dump();
}

}  // namespace kartova::foundation
