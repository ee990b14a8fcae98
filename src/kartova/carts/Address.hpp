#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// A store's postal address, read from the JSON text a store record carries.
struct Address {
    std::string city;
    std::string street;
    std::optional<std::string> house;
    std::optional<std::string> apartment;
    std::optional<std::string> zipCode;

    /// "city" and "street" as text (numbers and Booleans written out, "" for anything else);
    /// "house", "apartment" and "zipCode" only when they are strings. Text that is not a JSON
    /// object reads as an empty object.
    static Address fromJsonString(std::string_view jsonString);

    bool operator==(const Address&) const = default;
};

}  // namespace kartova
