#include "kartova/util/PlistValue.hpp"

#include <nlohmann/json.hpp>

#include <cstring>

namespace kartova::plist {

Json makeDate(double secondsSince1970) {
    std::vector<std::uint8_t> bytes(sizeof(double));
    std::memcpy(bytes.data(), &secondsSince1970, sizeof(double));
    return Json::binary(std::move(bytes), kDateSubtype);
}

std::optional<double> dateValue(const Json& value) {
    if (!value.is_binary()) return std::nullopt;
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != kDateSubtype || bytes.size() != sizeof(double)) return std::nullopt;
    double seconds = 0;
    std::memcpy(&seconds, bytes.data(), sizeof(double));
    return seconds;
}

}  // namespace kartova::plist
