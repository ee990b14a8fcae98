#include "kartova/user/UserMemberShip.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/api/UserDataRequests.hpp"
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

// --- Server calls -------------------------------------------------------------------------------

namespace Manager {
namespace {

void logFailure(const std::optional<PlatformError>& error, std::string_view message) {
    if (error) Utilities::printError(error->localizedDescription, error->userInfo, message);
}

// Deletes the card; false when there is no user database.
bool deleteCard(const UserMemberShip& card) {
    if (!getLocalDB(false)) {
        Utilities::print("remove with error realm = nil");
        return false;
    }
    localRealmWriterWithRealm([&](db::Database& database) {
        if (card.isManaged() && !card.isInvalidated()) database.remove(card);
    });
    return true;
}

// The answer's card stored over the local card `localId`, then `completion` told how it went.
auto syncingCard(std::int64_t localId, std::string_view request, MemberCardCompletion completion) {
    return [localId, request, completion = std::move(completion)](std::optional<Json> answer,
                                                                  std::optional<PlatformError> error) {
        const auto report = [&completion](bool success, std::optional<PlatformError> failure) {
            if (completion) completion(success, std::move(failure));
        };
        if (!answer) {
            logFailure(error, request);
            report(false, error);
            return;
        }
        const auto& data = (*answer)["data"];
        if (!data.is_array() || data.empty()) {
            report(false, std::nullopt);
            return;
        }
        UserMemberShip::Sync(data.front(), localId);
        report(true, std::nullopt);
    };
}

}  // namespace

std::string URL_TO_USER_MEMBER_CARDS() {
    return Constants::URL_API() + "profile/membership";
}

void serverCreateUserMemberCard(const UserMemberShip& memberCard, MemberCardCreateCompletion completion) {
    serverCreateUserMemberCard(memberCard, std::nullopt, std::move(completion));
}

void serverCreateUserMemberCard(const UserMemberShip& memberCard, const std::optional<std::string>& pass,
                                MemberCardCreateCompletion completion) {
    const auto localId = memberCard.uniqLocalID();
    auto report = [completion](bool success, std::optional<std::int64_t> id, std::optional<PlatformError> error) {
        if (completion) completion(success, id, std::move(error));
    };
    sendUserDataRequest(net::HttpMethod::post, URL_TO_USER_MEMBER_CARDS(), memberCard.memberCardToDictionary(pass),
                        [report, localId](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (!answer) {
                                report(false, std::nullopt, error);
                                logFailure(error, "serverCreateUserMemberCard");
                                return;
                            }
                            const foundation::JsonReader data((*answer)["data"]);
                            const auto items = data.arrayValue();
                            if (items.empty()) {
                                report(false, std::nullopt, std::nullopt);
                                return;
                            }
                            const auto serverId = items.front().int64().value_or(0);
                            serverGetUserMemberCardBy(serverId, localId,
                                                      [report, localId](bool success, std::optional<PlatformError> e) {
                                                          report(success, localId, std::move(e));
                                                      });
                        });
}

void serverUpdateUserMemberCard(const UserMemberShip& memberCard, const std::optional<std::string>& pass,
                                MemberCardCompletion completion) {
    auto report = [completion](bool success, std::optional<PlatformError> error) {
        if (completion) completion(success, std::move(error));
    };
    const auto serverId = memberCard.memberCardID();
    if (serverId == -1) {
        report(false, std::nullopt);
        return;
    }
    const auto localId = memberCard.uniqLocalID();
    sendUserDataRequest(net::HttpMethod::put, URL_TO_USER_MEMBER_CARDS() + "/" + std::to_string(serverId),
                        memberCard.memberCardToDictionary(pass),
                        syncingCard(localId, "serverUpdateUserMemberCard", std::move(completion)));
}

void serverGetUserMemberCardBy(std::int64_t id, std::int64_t uniqID, MemberCardCompletion completion) {
    sendUserDataRequest(net::HttpMethod::get, URL_TO_USER_MEMBER_CARDS() + "/" + std::to_string(id), nullptr,
                        syncingCard(uniqID, "serverGetUserMemberCardBy", std::move(completion)));
}

void serverRemoveMemberCardBy(std::int64_t id, MemberCardCompletion completion) {
    auto report = [completion](bool success, std::optional<PlatformError> error) {
        if (completion) completion(success, std::move(error));
    };
    sendUserDataRequest(net::HttpMethod::del, URL_TO_USER_MEMBER_CARDS() + "/" + std::to_string(id), nullptr,
                        [report](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (!answer) {
                                logFailure(error, "serverRemoveMemberCardBy");
                                report(false, error);
                                return;
                            }
                            report(true, std::nullopt);
                        });
}

void serverGetUserMemberCards(MemberCardCompletion completion) {
    auto report = [completion](bool success, std::optional<PlatformError> error) {
        if (completion) completion(success, std::move(error));
    };
    sendUserDataRequest(net::HttpMethod::get, URL_TO_USER_MEMBER_CARDS(), nullptr,
                        [report](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (!answer) {
                                logFailure(error, "serverGetUserMemberCards");
                                report(false, error);
                                return;
                            }
                            const auto& data = (*answer)["data"];
                            if (data.is_array()) {
                                for (const auto& member : data) UserMemberShip::Sync(member, -1);
                            }
                            retryPendingMemberCardRemovals();
                            report(true, std::nullopt);
                        });
}

void removeLocal(const UserMemberShip& memberShip) {
    localRealmWriter([&] {
        auto card = memberShip;
        card.set("deleted", true);
        card.set("needUpdate", true);
        card.set("updatedAt", formattedTimeStamp());
    });
}

void remove(const UserMemberShip& memberShip, bool pushToServer, MemberCardCompletion completion) {
    auto report = [completion](bool success, std::optional<PlatformError> error) {
        if (completion) completion(success, std::move(error));
    };
    removeLocal(memberShip);
    const auto serverId = memberShip.memberCardID();
    if (serverId == -1) {
        report(deleteCard(memberShip), std::nullopt);
        return;
    }
    if (!pushToServer) {
        // Marked only; the next fetch of the cards sends the removal.
        report(false, std::nullopt);
        return;
    }
    serverRemoveMemberCardBy(serverId, [memberShip, report](bool success, std::optional<PlatformError> error) {
        if (!success) {
            report(false, std::move(error));
            return;
        }
        report(deleteCard(memberShip), std::nullopt);
    });
}

void retryPendingMemberCardRemovals() {
    const auto user = DBGetCurrentUser(false);
    if (!user) return;
    std::vector<UserMemberShip> pending;
    for (const auto& card : user->getUserMemberships()) {
        if (card.deleted() && card.memberCardID() != -1) pending.push_back(card);
    }
    for (const auto& card : pending) {
        serverRemoveMemberCardBy(card.memberCardID(), [card](bool success, std::optional<PlatformError>) {
            if (success) deleteCard(card);
        });
    }
}

}  // namespace Manager
}  // namespace kartova
