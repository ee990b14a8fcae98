#include "kartova/user/UserMemberShip.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/api/UserDataRequests.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

// The membership calls that user/UserMemberShip.hpp declares: they go through the envelope
// check, which stands above the user records.
namespace kartova {

namespace Manager {
namespace {

void logMemberCardFailure(const std::optional<PlatformError>& error, std::string_view message) {
    if (error) Utilities::printError(error->localizedDescription, error->userInfo, message);
}

// Deletes the card; false when there is no user database.
bool deleteMemberCard(const UserMemberShip& card) {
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
auto syncingMemberCard(std::int64_t localId, std::string_view request, MemberCardCompletion completion) {
    return [localId, request, completion = std::move(completion)](std::optional<Json> answer,
                                                                  std::optional<PlatformError> error) {
        const auto report = [&completion](bool success, std::optional<PlatformError> failure) {
            if (completion) completion(success, std::move(failure));
        };
        if (!answer) {
            logMemberCardFailure(error, request);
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
                                logMemberCardFailure(error, "serverCreateUserMemberCard");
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
                        syncingMemberCard(localId, "serverUpdateUserMemberCard", std::move(completion)));
}

void serverGetUserMemberCardBy(std::int64_t id, std::int64_t uniqID, MemberCardCompletion completion) {
    sendUserDataRequest(net::HttpMethod::get, URL_TO_USER_MEMBER_CARDS() + "/" + std::to_string(id), nullptr,
                        syncingMemberCard(uniqID, "serverGetUserMemberCardBy", std::move(completion)));
}

void serverRemoveMemberCardBy(std::int64_t id, MemberCardCompletion completion) {
    auto report = [completion](bool success, std::optional<PlatformError> error) {
        if (completion) completion(success, std::move(error));
    };
    sendUserDataRequest(net::HttpMethod::del, URL_TO_USER_MEMBER_CARDS() + "/" + std::to_string(id), nullptr,
                        [report](std::optional<Json> answer, std::optional<PlatformError> error) {
                            if (!answer) {
                                logMemberCardFailure(error, "serverRemoveMemberCardBy");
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
                                logMemberCardFailure(error, "serverGetUserMemberCards");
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
        report(deleteMemberCard(memberShip), std::nullopt);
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
        report(deleteMemberCard(memberShip), std::nullopt);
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
            if (success) deleteMemberCard(card);
        });
    }
}

}  // namespace Manager
}  // namespace kartova
