#pragma once

#include "foundation/Json.hpp"
#include "kartova/api/PlatformError.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <functional>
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

    /// The club password, kept in the keychain under an entry named after `uniqLocalID`.
    std::optional<std::string> pass() const;
    /// Writes (or, with none, deletes) the keychain entry of the card.
    void setPass(const std::optional<std::string>& pass) const;
    /// The keychain entry of the card with that local id.
    static std::string passKey(std::int64_t uniqLocalID);

    /// Merges a membership JSON into the current user's card with the given local id (-1: found
    /// by the JSON's "uniq_local_id", else "uc_membership_id", else a new card), stores it and
    /// appends a new card to the user's list. None without a current user.
    static std::optional<UserMemberShip> Sync(const Json& memberJson, std::int64_t localID);
    /// A new unstored card with the next local id and its creation time.
    static UserMemberShip createLocalMembership();
    /// The body of a new card.
    Json memberCardToDictionary() const;
};

// The membership calls ("profile/membership"); completions run once, on the main queue.
namespace Manager {

using MemberCardCompletion = std::function<void(bool success, std::optional<PlatformError> error)>;

/// The REST base address followed by "profile/membership", formed once.
std::string URL_TO_USER_MEMBER_CARDS();

/// POSTs the card; on success fetches it back by its new server id and merges it under its
/// local id. The completion gets the card's local id.
void serverCreateUserMemberCard(const UserMemberShip& memberCard,
                                std::function<void(bool, std::optional<std::int64_t>, std::optional<PlatformError>)> completion);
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
