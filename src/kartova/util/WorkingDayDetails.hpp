#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kartova {

/// A member of a known name held the wrong JSON type.
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One opening period of a store: times of day as texts ("08:00").
struct WorkingHours {
    std::optional<std::string> open;
    std::optional<std::string> close;

    /// Missing or null members give absent fields; unknown members are ignored. Throws
    /// DecodingError for a member of the wrong type or a value that is not an object.
    static WorkingHours fromJson(const Json& json);
    /// Only the present fields.
    Json toJson() const;

    bool operator==(const WorkingHours&) const = default;
};

/// One weekday of a store's opening hours; `weekDay` numbers 1 = Sunday ... 7 = Saturday.
struct WorkingDayDetails {
    std::optional<std::string> name;
    std::optional<std::int64_t> weekDay;
    std::optional<std::vector<WorkingHours>> hours;
    std::optional<std::string> additionalText;

    static WorkingDayDetails fromJson(const Json& json);
    /// Only the present fields (Json keeps members sorted by key, not in field order).
    Json toJson() const;

    /// A whole "usualDays" list; none when it is not an array or any record fails to decode.
    static std::optional<std::vector<WorkingDayDetails>> decodeList(const Json& usualDays);

    bool operator==(const WorkingDayDetails&) const = default;
};

}  // namespace kartova
