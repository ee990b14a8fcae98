#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <string>

namespace kartova {

/// A rating with the user's e-mail waiting to reach the report endpoint. Keyed by a generated
/// id, so two equal ratings stay two messages; the id never travels to the server.
class UserFeedback : public db::Record<UserFeedback> {
public:
    using Record::Record;
    UserFeedback() = default;
    UserFeedback(std::string email, std::int64_t rate);
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "id"; }

    std::string id() const { return get<std::string>("id"); }
    std::string email() const { return get<std::string>("email"); }
    std::int64_t rate() const { return get<std::int64_t>("rate"); }
    bool isSent() const { return get<bool>("isSent"); }
};

/// A problem report with the user's e-mail waiting to reach the report endpoint. Keyed by a
/// generated id, so two equal texts stay two messages; the id never travels to the server.
class UserReport : public db::Record<UserReport> {
public:
    using Record::Record;
    UserReport() = default;
    UserReport(std::string text, std::string email);
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "id"; }

    std::string id() const { return get<std::string>("id"); }
    std::string text() const { return get<std::string>("text"); }
    std::string email() const { return get<std::string>("email"); }
    bool isSent() const { return get<bool>("isSent"); }
};

}  // namespace kartova
