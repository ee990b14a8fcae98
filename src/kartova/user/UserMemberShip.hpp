#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// A loyalty club card of the shopper, keyed by a local id given on the device. The club
/// password is kept in the keychain, not in this record.
class UserMemberShip : public db::Record<UserMemberShip> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "uniqLocalID"; }

    std::int64_t memberCardID() const { return get<std::int64_t>("memberCardID"); }
    std::optional<std::string> login() const { return get<std::optional<std::string>>("login"); }
    std::int64_t uid() const { return get<std::int64_t>("uid"); }
    bool isMember() const { return get<bool>("isMember"); }
    bool isOnline() const { return get<bool>("isOnline"); }
    bool hasClubCard() const { return get<bool>("hasClubCard"); }
    std::optional<std::string> cardNumber() const { return get<std::optional<std::string>>("cardNumber"); }
    std::int64_t sourceID() const { return get<std::int64_t>("sourceID"); }
    std::int64_t points() const { return get<std::int64_t>("points"); }
    std::int64_t uniqLocalID() const { return get<std::int64_t>("uniqLocalID"); }
    bool deleted() const { return get<bool>("deleted"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
};

}  // namespace kartova
