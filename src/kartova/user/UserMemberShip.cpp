#include "kartova/user/UserMemberShip.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

const db::ObjectSchema& UserMemberShip::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserMemberShip")
                                          .integer("memberCardID").defaultValue(-1)
                                          .optionalString("login")
                                          .integer("uid").defaultValue(-1)
                                          .boolean("isMember")
                                          .boolean("isOnline")
                                          .boolean("hasClubCard")
                                          .optionalString("cardNumber")
                                          .integer("sourceID").defaultValue(-1)
                                          .integer("points")
                                          .integer("uniqLocalID").primaryKey()
                                          .boolean("deleted")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .boolean("needUpdate")
                                          .build();
    return s;
}

UserMemberShip UserMemberShip::createLocalMembership() {
    UserMemberShip card;
    if (const auto database = Manager::getLocalDB(false)) {
        const auto largest = database->objects<UserMemberShip>().max("uniqLocalID");
        const auto next = largest && !largest->isNull() ? largest->asInt().value_or(0) + 1 : 1;
        card.set("uniqLocalID", next);
    }
    card.set("createdAt", formattedTimeStamp());
    return card;
}

std::optional<UserMemberShip> UserMemberShip::Sync(const Json& memberJson, std::int64_t localID) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        Utilities::print("Error SyncMemberShips KartovaUser is nil");
        return std::nullopt;
    }
    const foundation::JsonReader json(memberJson);
    std::int64_t serverId = -1;
    std::optional<UserMemberShip> target;
    if (localID != -1) {
        target = user->getMemberShipWithID(localID);
    } else if (const auto uniq = json["uniq_local_id"].int64(); uniq && json["uniq_local_id"].json().is_number_integer()) {
        target = user->getMemberShipWithID(*uniq);
    } else if (json["uc_membership_id"].json().is_number_integer()) {
        serverId = json["uc_membership_id"].intValue();
        target = user->getMemberShipMemberCardID(serverId);
    }
    if (!target) target = createLocalMembership();
    auto card = *target;

    const auto text = [&](const char* key) -> std::optional<std::string> { return json[key].string(); };
    const auto database = Manager::getLocalDB(false);
    if (!database) {
        Utilities::print("Error RealmWriter Realm = nil");
        return card;
    }
    localRealmWriterWithRealm([&](db::Database& connection) {
        card.set("cardNumber", db::Value(text("cardNumber")));
        card.set("login", db::Value(text("login")));
        card.set("hasClubCard", json["has_club_card"].boolValue());
        card.set("isMember", json["is_member"].boolValue());
        card.set("isOnline", json["is_online"].boolValue());
        card.set("uid", json["uid"].intValue());
        card.set("sourceID", json["source_id"].intValue());
        card.set("memberCardID", json["uc_membership_id"].int64().value_or(-1));
        card.set("points", json["points"].int64().value_or(-1));
        connection.add(card, db::UpdatePolicy::all);
        // A full fetch that answered while this card was being created merged the server's copy
        // as a card of its own: the card created here is that card.
        if (const auto serverCard = card.memberCardID(); serverCard != -1) {
            std::vector<UserMemberShip> twins;
            for (const auto& other : user->getUserMemberships()) {
                if (other.memberCardID() == serverCard && other.uniqLocalID() != card.uniqLocalID()) twins.push_back(other);
            }
            for (const auto& twin : twins) connection.remove(twin);
        }
        // A card found by one of its ids is listed already; listing it twice would show it twice.
        // (Asking for "a card with this server id" instead would keep a second card that the
        // server does not know yet out of the list: both have the server id -1.)
        if (user->getUserMemberships().indexOf(card)) return;
        user->getUserMemberships().append(card);
    });
    return card;
}

Json UserMemberShip::memberCardToDictionary(const std::optional<std::string>& pass) const {
    Json body{
        {"uc_membership_id", memberCardID()}, {"uid", uid()},           {"has_club_card", hasClubCard()},
        {"is_member", isMember()},            {"is_online", isOnline()}, {"source_id", sourceID()},
    };
    if (const auto value = login()) body["login"] = *value;
    if (pass) body["pass"] = *pass;
    if (const auto value = cardNumber()) body["cardNumber"] = *value;
    return body;
}

}  // namespace kartova
