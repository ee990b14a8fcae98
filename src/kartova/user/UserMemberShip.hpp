#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kartova {

/// A loyalty club card of the shopper, keyed by a local id given on the device. The club
/// password is never kept on the device: it travels only in the request that creates or
/// changes the card.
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

    /// Merges a membership JSON into the current user's card with the given local id (-1: found
    /// by the JSON's "uniq_local_id", else "uc_membership_id", else a new card), stores it and
    /// appends a new card to the user's list. A "pass" in the JSON is not kept. None without a
    /// current user.
    static std::optional<UserMemberShip> Sync(const Json& memberJson, std::int64_t localID);
    /// A new unstored card with the next local id and its creation time.
    static UserMemberShip createLocalMembership();
    /// The card as the server takes it; with `pass`, the club password the shopper typed for
    /// this request.
    Json memberCardToDictionary(const std::optional<std::string>& pass = std::nullopt) const;
};

// The membership calls ("profile/membership"); completions run once, on the main queue. The
// API layer defines them (api/UserMemberShip+Calls.cpp): they pass the envelope check above us.
namespace Manager {

using MemberCardCompletion = std::function<void(bool success, std::optional<PlatformError> error)>;

/// The REST base address followed by "profile/membership", formed once.
std::string URL_TO_USER_MEMBER_CARDS();

using MemberCardCreateCompletion = std::function<void(bool, std::optional<std::int64_t>, std::optional<PlatformError>)>;

/// POSTs the card; on success fetches it back by its new server id and merges it under its
/// local id. The completion gets the card's local id.
void serverCreateUserMemberCard(const UserMemberShip& memberCard, MemberCardCreateCompletion completion);
/// The same with the club password the shopper typed, sent in this request only.
void serverCreateUserMemberCard(const UserMemberShip& memberCard, const std::optional<std::string>& pass,
                                MemberCardCreateCompletion completion);
/// PUTs the changed card under its server id (with the typed password, sent in this request
/// only) and merges the server's copy under its local id. A card the server does not know yet
/// (server id -1) fails at once: it is created instead.
void serverUpdateUserMemberCard(const UserMemberShip& memberCard, const std::optional<std::string>& pass,
                                MemberCardCompletion completion);
void serverGetUserMemberCardBy(std::int64_t id, std::int64_t uniqID, MemberCardCompletion completion);
void serverRemoveMemberCardBy(std::int64_t id, MemberCardCompletion completion);
/// Fetches all cards and merges each; then sends the removals still pending.
void serverGetUserMemberCards(MemberCardCompletion completion);
/// Marks the card removed and changed.
void removeLocal(const UserMemberShip& memberShip);
/// Marks the card removed; deletes it once the server confirmed (at once when the server never
/// had it). The completion runs once: true when the card is gone, false otherwise.
void remove(const UserMemberShip& memberShip, bool pushToServer, MemberCardCompletion completion);
/// Sends the removal of every card still marked removed that the server knows.
void retryPendingMemberCardRemovals();

}  // namespace Manager

}  // namespace kartova
