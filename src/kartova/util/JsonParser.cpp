#include "kartova/util/JsonParser.hpp"

#include "foundation/JsonReader.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

std::optional<Json> JsonParser::parse(std::string_view string) {
    // The reader accepts fragments and never throws; nlohmann rejects invalid UTF-8 in texts.
    return foundation::parseJson(string);
}

}  // namespace kartova
