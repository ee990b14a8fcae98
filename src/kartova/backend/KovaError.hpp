#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// The failure value of every backend request and calculation: callers read `message` and
/// `code` (an HTTP status, a network code, -1 or 100500).
struct KovaError {
    std::optional<std::string> title;
    std::string message;
    std::int64_t code = -1;

    KovaError() = default;
    KovaError(std::optional<std::string> title, std::string message, std::int64_t code)
        : title(std::move(title)), message(std::move(message)), code(code) {}

    /// From a server error object: "code" when it is an integer (else -1), "message" when it
    /// is text (else "Unknown message"); no title. Anything but an object reads as empty.
    static KovaError fromDictionary(const Json& dictionary);

    /// The value reported for an answer that cannot be read (not JSON, or no "data").
    static KovaError badServerResponse();

    bool operator==(const KovaError&) const = default;
};

}  // namespace kartova
