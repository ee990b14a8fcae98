#include "kartova/backend/KovaError.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

KovaError KovaError::fromDictionary(const Json& dictionary) {
    KovaError error{std::nullopt, "Unknown message", -1};
    if (!dictionary.is_object()) return error;
    // Only a true integer counts: "12" as text or 12.5 keep the default code.
    if (const auto code = dictionary.find("code"); code != dictionary.end() && code->is_number_integer()) {
        error.code = code->get<std::int64_t>();
    }
    if (const auto message = dictionary.find("message"); message != dictionary.end() && message->is_string()) {
        error.message = message->get<std::string>();
    }
    return error;
}

KovaError KovaError::badServerResponse() {
    return KovaError{"Bad server response", "The JSON response was corrupted", 100500};
}

}  // namespace kartova
