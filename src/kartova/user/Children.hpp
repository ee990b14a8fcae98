#pragma once

#include "foundation/Date.hpp"
#include "objectdb/Database.hpp"

#include <optional>
#include <string>

namespace kartova {

/// A child of the user, as the user's profile lists it.
class Children : public db::Record<Children> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> name() const { return get<std::optional<std::string>>("name"); }
    std::optional<std::string> yearOfBirth() const { return get<std::optional<std::string>>("yearOfBirth"); }
    std::optional<std::string> dayOfBirth() const { return get<std::optional<std::string>>("dayOfBirth"); }
    std::optional<std::string> monthOfBirth() const { return get<std::optional<std::string>>("monthOfBirth"); }
    bool isABoy() const { return get<bool>("isABoy"); }

    /// The birth date at midnight in the device's zone; none unless year, month and day are
    /// set and read as "yyyy-MM-dd".
    std::optional<foundation::Date> birthDate() const;
    /// Stores the date's year, month and day (two-digit month and day) in the device's zone, so
    /// that what is written reads back as the same day; none changes nothing. Inside a write
    /// transaction for a stored record.
    void setBirthDate(const std::optional<foundation::Date>& date);
    /// "year-month-day" as stored (no zero-filling), or "" when a part is missing.
    std::string getBirthDateString() const;
};

/// One interest of the user.
class Interests : public db::Record<Interests> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> name() const { return get<std::optional<std::string>>("name"); }
};

}  // namespace kartova
