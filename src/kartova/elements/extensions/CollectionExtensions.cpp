#include "kartova/elements/extensions/CollectionExtensions.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

void mergeInto(Json& left, const Json& right) {
    if (!right.is_object()) return;
    if (!left.is_object()) left = Json::object();
    for (const auto& [key, value] : right.items()) left[key] = value;
}

}  // namespace kartova
