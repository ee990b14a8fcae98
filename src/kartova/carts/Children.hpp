#pragma once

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
};

/// One interest of the user.
class Interests : public db::Record<Interests> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> name() const { return get<std::optional<std::string>>("name"); }
};

}  // namespace kartova
