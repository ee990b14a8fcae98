#include "kartova/user/UserCreditCard.hpp"

#include "foundation/Date.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include <limits>
#include <utility>

namespace kartova {

const db::ObjectSchema& UserCreditCard::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserCreditCard")
                                          .integer("id").primaryKey().defaultValue(-1)
                                          .optionalString("name")
                                          .optionalString("cardToken")
                                          .optionalString("cardExpirationDate")
                                          .optionalString("lastDigits")
                                          .optionalString("type")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .build();
    return s;
}

namespace {

std::optional<double> parsedTime(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (const auto date = foundation::parseISO8601(*text)) return date->secondsSince1970;
    static const char* const patterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.SSSSSS", "M/d/yy, h:mm a"};
    for (const auto* pattern : patterns) {
        const foundation::DateFormatter formatter(pattern, foundation::TimeZone::current());
        if (const auto date = formatter.parse(*text)) return date->secondsSince1970;
    }
    return std::nullopt;
}

}  // namespace

std::optional<UserCreditCard> UserCreditCard::fetchLatestCreditCard() {
    const auto configuration = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false);
    const auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return std::nullopt;
    const auto user = Manager::DBGetCurrentUser(false, database.get());
    if (!user) return std::nullopt;
    std::optional<UserCreditCard> latest;
    std::pair<double, std::int64_t> latestKey{0, 0};
    for (const auto& card : user->creditCards()) {
        const std::pair<double, std::int64_t> key{parsedTime(card.createdAt()).value_or(-std::numeric_limits<double>::infinity()),
                                                  card.id()};
        if (!latest || key > latestKey) {
            latest = card;
            latestKey = key;
        }
    }
    return latest;
}

}  // namespace kartova
