#include "kartova/config/PlatformFields.hpp"

#include "kartova/config/ConfigValueKinds.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova::config {

const Json* lookup(const Json& document, std::string_view key) {
    return Utilities::getValue(document, Utilities::splitKeyPath(key), true);
}

std::string lastComponent(std::string_view key) {
    const auto dot = key.rfind('.');
    return std::string(dot == std::string_view::npos ? key : key.substr(dot + 1));
}

void SectionFields::text(std::string_view key, std::string_view fallback) {
    put(lastComponent(key), textValue(lookup(document_, key)).value_or(std::string(fallback)));
}

void SectionFields::integer(std::string_view key, std::int64_t fallback) {
    put(lastComponent(key), integerValue(lookup(document_, key)).value_or(fallback));
}

void SectionFields::boolean(std::string_view key) {
    put(lastComponent(key), booleanValue(lookup(document_, key)).value_or(false));
}

void SectionFields::number(std::string_view key, double fallback) {
    put(lastComponent(key), numberValue(lookup(document_, key)).value_or(fallback));
}

void SectionFields::integerList(std::string_view key) {
    put(lastComponent(key), integerListValue(lookup(document_, key)).value_or(std::vector<std::int64_t>{}));
}

void SectionFields::optionalNumber(std::string_view key) {
    if (const auto value = numberValue(lookup(document_, key))) put(lastComponent(key), *value);
}

void SectionFields::optionalInteger(std::string_view key) {
    if (const auto value = integerValue(lookup(document_, key))) put(lastComponent(key), *value);
}

void SectionFields::optionalBoolean(std::string_view key) {
    if (const auto value = booleanValue(lookup(document_, key))) put(lastComponent(key), *value);
}

void SectionFields::optionalRaw(std::string_view key) {
    if (auto value = rawValue(lookup(document_, key))) put(lastComponent(key), std::move(*value));
}

void SectionFields::put(std::string_view name, Json value) { section_[std::string(name)] = std::move(value); }

}  // namespace kartova::config
