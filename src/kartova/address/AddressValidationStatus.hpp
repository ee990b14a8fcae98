#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string>
#include <variant>

namespace kartova {

/// What the server check of an address says. A variant's address layer answers it to the
/// address popup as the object {"status": 0|1|2, "zip": text} under the completion's dictionary.
struct AddressValidationStatus {
    /// The error domain of a server answer that names no known result (reported with code 404).
    static constexpr const char* unknownAnswerDomain = "kartova.address.validation";

    enum class Kind { valid, outOfDeliveryArea, notFound };
    Kind kind = Kind::notFound;
    /// The zip the server found (always there for outOfDeliveryArea).
    std::optional<std::string> zip;

    static AddressValidationStatus valid(std::optional<std::string> zip) { return {Kind::valid, std::move(zip)}; }
    static AddressValidationStatus outOfDeliveryArea(std::string zip) { return {Kind::outOfDeliveryArea, std::move(zip)}; }
    static AddressValidationStatus notFound() { return {Kind::notFound, std::nullopt}; }

    /// The server's "data" object: status 0 (zip optional), 1 (zip required), 2 or no integer
    /// status (not found); none for a status 1 without a zip text or an unknown code.
    static std::optional<AddressValidationStatus> fromServerData(const Json& data);
    /// The form the address layer hands on, and back.
    Json toJson() const;
    static std::optional<AddressValidationStatus> fromJson(const Json& dictionary);

    bool operator==(const AddressValidationStatus&) const = default;
};

}  // namespace kartova
