#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <string>

namespace kartova {

/// A rating with the user's e-mail waiting to reach the report endpoint; keyed by the rating.
class UserFeedback : public db::Record<UserFeedback> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "rate"; }

    std::string email() const { return get<std::string>("email"); }
    std::int64_t rate() const { return get<std::int64_t>("rate"); }
    bool isSent() const { return get<bool>("isSent"); }
};

/// A problem report with the user's e-mail waiting to reach the report endpoint; keyed by its
/// text.
class UserReport : public db::Record<UserReport> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "text"; }

    std::string text() const { return get<std::string>("text"); }
    std::string email() const { return get<std::string>("email"); }
    bool isSent() const { return get<bool>("isSent"); }
};

}  // namespace kartova
