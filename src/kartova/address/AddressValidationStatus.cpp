#include "kartova/address/AddressValidationStatus.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

std::optional<AddressValidationStatus> AddressValidationStatus::fromServerData(const Json& data) {
    const auto status = data.is_object() ? data.find("status") : data.end();
    if (!data.is_object() || status == data.end() || !status->is_number_integer()) return notFound();
    const auto zipIt = data.find("zip");
    const std::optional<std::string> zip =
        zipIt != data.end() && zipIt->is_string() ? std::optional<std::string>(zipIt->get<std::string>()) : std::nullopt;
    switch (status->get<long long>()) {
        case 0: return valid(zip);
        case 1: return zip ? std::optional<AddressValidationStatus>(outOfDeliveryArea(*zip)) : std::nullopt;
        case 2: return notFound();
        default: return std::nullopt;
    }
}

Json AddressValidationStatus::toJson() const {
    Json status{{"status", static_cast<int>(kind)}};
    if (zip) status["zip"] = *zip;
    return status;
}

std::optional<AddressValidationStatus> AddressValidationStatus::fromJson(const Json& dictionary) {
    const auto status = dictionary.is_object() ? dictionary.find("status") : dictionary.end();
    if (!dictionary.is_object() || status == dictionary.end() || !status->is_object()) return std::nullopt;
    const auto kind = status->value("status", -1);
    if (kind < 0 || kind > 2) return std::nullopt;
    const auto zip = status->find("zip");
    return AddressValidationStatus{static_cast<Kind>(kind),
                                   zip != status->end() && zip->is_string() ? std::optional(zip->get<std::string>())
                                                                            : std::nullopt};
}

}  // namespace kartova
