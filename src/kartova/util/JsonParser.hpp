#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string_view>

namespace kartova {

/// Reads JSON kept as text (for example in catalogue fields).
class JsonParser {
public:
    JsonParser() = delete;

    /// The value of `string`; a top-level number, text or literal counts. None for malformed or
    /// empty text and for text that is not UTF-8; the reason is dropped.
    static std::optional<Json> parse(std::string_view string);
};

}  // namespace kartova
