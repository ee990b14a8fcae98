#include "kartova/user/UserMemberShip.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataRequests.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"
#include "security/Keychain.hpp"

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
                                          .ignored("pass")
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

std::string UserMemberShip::passKey(std::int64_t uniqLocalID) { return "memberShipPass-" + std::to_string(uniqLocalID); }

std::optional<std::string> UserMemberShip::pass() const { return Manager::getKeychain().get(passKey(uniqLocalID())); }

void UserMemberShip::setPass(const std::optional<std::string>& pass) const {
    auto& keychain = Manager::getKeychain();
    if (pass) {
        keychain.set(*pass, passKey(uniqLocalID()));
    } else {
        keychain.remove(passKey(uniqLocalID()));
    }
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
        // An answer without a password keeps the one the keychain holds.
        if (const auto pass = text("pass")) card.setPass(pass);
        // A card found by its echoed local id is listed already; listing it twice would show it twice.
        if (user->getUserMemberships().indexOf(card)) return;
        if (user->getMemberShipMemberCardID(serverId)) return;
        if (user->getMemberShipWithID(localID)) return;
        user->getUserMemberships().append(card);
    });
    return card;
}

Json UserMemberShip::memberCardToDictionary() const {
    Json body{
        {"uc_membership_id", memberCardID()}, {"uid", uid()},           {"has_club_card", hasClubCard()},
        {"is_member", isMember()},            {"is_online", isOnline()}, {"source_id", sourceID()},
    };
    if (const auto value = login()) body["login"] = *value;
    if (const auto value = pass()) body["pass"] = *value;
    if (const auto value = cardNumber()) body["cardNumber"] = *value;
    return body;
}

// --- Server calls -------------------------------------------------------------------------------

namespace Manager {
namespace {

void logFailure(const std::optional<PlatformError>& error, std::string_view message) {
    if (error) Utilities::printError(error->localizedDescription, error->userInfo, message);
}

// Deletes the card and its keychain entry; false when there is no user database.
bool deleteCard(const UserMemberShip& card) {
    if (!getLocalDB(false)) {
        Utilities::print("remove with error realm = nil");
        return false;
    }
    const auto localId = card.uniqLocalID();
    localRealmWriterWithRealm([&](db::Database& database) {
        if (card.isManaged() && !card.isInvalidated()) database.remove(card);
    });
    getKeychain().remove(UserMemberShip::passKey(localId));
    return true;
}

}  // namespace

std::string URL_TO_USER_MEMBER_CARDS() {
    return Constants::URL_API() + "profile/membership";
}

void serverCreateUserMemberCard(const UserMemberShip& memberCard,
                                std::function<void(bool, std::optional<std::int64_t>, std::optional<PlatformError>)> completion) {
    const auto localId = memberCard.uniqLocalID();
    auto report = [completion](bool success, std::optional<std::int64_t> id, std::optional<PlatformError> error) {
        if (completion) completion(success, id, std::move(error));
    };
    sendUserDataRequest(net::HttpMethod::post, URL_TO_USER_MEMBER_CARDS(), memberCard.memberCardToDictionary(),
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

void serverGetUserMemberCardBy(std::int64_t id, std::int64_t uniqID, MemberCardCompletion completion) {
    auto report = [completion](bool success, std::optional<PlatformError> error) {
        if (completion) completion(success, std::move(error));
    };
    sendUserDataRequest(net::HttpMethod::get, URL_TO_USER_MEMBER_CARDS() + "/" + std::to_string(id), nullptr,
                        [report, uniqID](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (!answer) {
                                logFailure(error, "serverGetUserMemberCardBy");
                                report(false, error);
                                return;
                            }
                            const auto& data = (*answer)["data"];
                            if (!data.is_array() || data.empty()) {
                                report(false, std::nullopt);
                                return;
                            }
                            UserMemberShip::Sync(data.front(), uniqID);
                            report(true, std::nullopt);
                        });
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
