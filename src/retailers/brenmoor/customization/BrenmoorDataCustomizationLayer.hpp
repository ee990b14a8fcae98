#pragma once

#include "kartova/customization/DefaultDataCustomizationLayer.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace kartova {

/// The Brenmoor variant's data slot: its user database (schema version 4 with its own
/// migration), its anonymous-user flag and the keychain key of its session token.
class BrenmoorDataCustomizationLayer : public DefaultDataCustomizationLayer {
public:
    /// The user database's schema version of this variant.
    static constexpr std::uint64_t kSchemaVersion = 4;

    BrenmoorDataCustomizationLayer() = default;

    /// The user database configuration, built on first use and again when `reconfig`. Safe from
    /// any thread: the cached configuration is only read and replaced under a lock.
    std::optional<db::Configuration> getRealmConfig(bool reconfig) override;
    /// True: the locally created anonymous user is flagged as such.
    bool defaultValueForAnonimus() const override { return true; }
    /// The variant's extra-token refresh is never used; it reports nothing.
    void refreshAditionalToken(std::function<void(bool, std::optional<KovaError>)> success) override;
    /// "userToken": the server-error handling reads the session token under this key.
    std::string additionalTokenKey() const override { return "userToken"; }
    /// The stored user is a BrenmoorUser (its consents, cards, memberships and favourite stores).
    const db::ObjectSchema& getUserType() const override;
    std::optional<KartovaUser> parseUser(const Json& json) const override;
    /// The Brenmoor user's operations (BrenmoorUserRules): points in the shelf title, the
    /// variant's membership and favourite-store lists, the age from the birth date, its save.
    std::shared_ptr<const KartovaUserRules> userRules() const override;

    /// The migration of an older user database file to kSchemaVersion.
    static void migrate(db::Migration& migration, std::uint64_t oldSchemaVersion);
    /// Version 3 drops the catalogue and user data an older file kept. Deleted user records leave
    /// the session token without a user, so the token goes too: the shopper signs in again.
    static void deleteNotAllowedRealmObjectsOnVersion3(db::Migration& migration);
    /// Version 4 turns the orders' integer status codes into status texts.
    static void performMigrationToVersion4(db::Migration& migration, std::uint64_t oldSchemaVersion);
    /// The status text of an old integer status code ("UNDEFINED" for any unknown code).
    static std::string statusNameForOldCode(std::int64_t code);

private:
    std::mutex configMutex_;
    std::optional<db::Configuration> localRealmConfig_;
};

}  // namespace kartova
