#include "kartova/carts/Address.hpp"

#include "foundation/JsonReader.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Json = nlohmann::json;

std::string textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number()) return it->dump();
    return "";
}

std::optional<std::string> stringOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

Address Address::fromJsonString(std::string_view jsonString) {
    auto parsed = foundation::parseJson(jsonString).value_or(Json::object());
    if (!parsed.is_object()) parsed = Json::object();
    return {textOf(parsed, "city"), textOf(parsed, "street"), stringOf(parsed, "house"), stringOf(parsed, "apartment"),
            stringOf(parsed, "zipCode")};
}

}  // namespace kartova
