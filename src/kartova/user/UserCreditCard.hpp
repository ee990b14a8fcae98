#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// A saved payment card: a provider token and what the screens show, never the card number.
class UserCreditCard : public db::Record<UserCreditCard> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "id"; }

    std::int64_t id() const { return get<std::int64_t>("id"); }
    std::optional<std::string> name() const { return get<std::optional<std::string>>("name"); }
    std::optional<std::string> cardToken() const { return get<std::optional<std::string>>("cardToken"); }
    std::optional<std::string> cardExpirationDate() const {
        return get<std::optional<std::string>>("cardExpirationDate");
    }
    std::optional<std::string> lastDigits() const { return get<std::optional<std::string>>("lastDigits"); }
    std::optional<std::string> type() const { return get<std::optional<std::string>>("type"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }

    /// The newest card of the current user: the latest creation time that parses (ISO 8601,
    /// "yyyy-MM-dd HH:mm:ss" or the device's short stamp), ties and unreadable times going to
    /// the highest id. Opens its own connection; none when it cannot or there is no card.
    static std::optional<UserCreditCard> fetchLatestCreditCard();
};

}  // namespace kartova
