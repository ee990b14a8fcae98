#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace {

const Json* member(const Json& dictionary, const std::string& key) {
    if (!dictionary.is_object()) return nullptr;
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

// An empty array counts: it is an array of dictionaries with no element.
bool isArrayOfDictionaries(const Json& value) {
    if (!value.is_array()) return false;
    return std::all_of(value.begin(), value.end(), [](const Json& element) { return element.is_object(); });
}

void logMissing(const std::vector<std::string>& keys) {
    std::string joined;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) joined.push_back('.');
        joined.append(keys[i]);
    }
    Utilities::print("Couldn't find element with keys " + joined);
}

}  // namespace

const Json* Utilities::getValue(const Json& dictionary, const std::vector<std::string>& keys, bool debugPrint) {
    const Json* current = &dictionary;
    const Json* result = nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json* value = member(*current, keys[i]);
        if (i + 1 == keys.size() && value && (value->is_object() || isArrayOfDictionaries(*value))) return value;
        if (value && value->is_object()) {
            current = value;
        } else if (value && !value->empty() && isArrayOfDictionaries(*value)) {
            current = &value->front();
        } else {
            // A failed step keeps the walk where it is; a later key overwrites this result.
            result = value;
        }
    }
    if (!result && debugPrint) logMissing(keys);
    return result;
}

const Json* Utilities::getValueInJson(const Json& json, const std::vector<std::string>& keys) {
    static const Json emptyObject = Json::object();
    const Json* current = json.is_object() ? &json : &emptyObject;
    const Json* result = nullptr;
    for (const auto& key : keys) {
        const Json* value = member(*current, key);
        if (value && value->is_object()) current = value;
        result = value;
    }
    if (!result) logMissing(keys);
    return result;
}

std::vector<std::string> Utilities::splitKeyPath(std::string_view keyPath) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        const auto dot = keyPath.find('.', start);
        keys.emplace_back(keyPath.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return keys;
        start = dot + 1;
    }
}

}  // namespace kartova
