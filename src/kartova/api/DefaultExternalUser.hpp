#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string>

namespace kartova {

/// A user of the system found among the phone's contacts.
struct DefaultExternalUser {
    std::string externalUserId;  // the id a basket is shared with
    std::string mobilePhone;     // as the server gives it
    std::string avatar;          // the address of the user's picture

    /// Lenient: a member that is missing or not text reads as "".
    static DefaultExternalUser parseToClass(const Json& dictionary);
    /// Strict, for stored records: none when one of the three members is missing or not text.
    static std::optional<DefaultExternalUser> decode(const Json& value);
    Json encode() const;

    bool operator==(const DefaultExternalUser&) const = default;
};

}  // namespace kartova
