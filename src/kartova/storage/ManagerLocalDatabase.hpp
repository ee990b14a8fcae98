#pragma once

#include "objectdb/Database.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class ProductMetaData;

// The user database: its configuration, the connection rule and the emptying. Changes go only
// through localRealmWriter / localRealmWriterWithRealm below.
namespace Manager {

/// The user database's schema version.
inline constexpr std::uint64_t kLocalRealmSchemaVersion = 1;

/// The default configuration: "local.kdb" in the documents folder, schema version 1, the file
/// recreated whenever its stored schema differs, and the active data layer's record types
/// followed by its user type. Built on first use or when `reconfig`; then kept.
std::optional<db::Configuration> realmLocalConfigurator(bool reconfig);

/// The active data layer's record types followed by its user type.
std::vector<const db::ObjectSchema*> localRealmClasses();

/// The user database, opened with the active data layer's configuration. On the main thread
/// one connection is kept and reused (`reconnect` opens it again); other threads get a
/// connection of their own on every call. Null when it cannot be opened.
std::shared_ptr<db::Database> getLocalDB(bool reconnect = false);

/// The connection kept for the main thread, if any.
std::shared_ptr<db::Database> realmLocal();

/// Deletes every record of the user database and drops the kept main-thread connection.
void clearLocalRealm();

/// The product attribute metadata, filled by the metadata manager.
std::vector<std::shared_ptr<ProductMetaData>>& metaData();

}  // namespace Manager

/// Runs `closure` once in a write transaction of the user database and commits it, skipping
/// the observers of `withoutNotifying`. Inside an open transaction of the connection the
/// closure joins it (the outer owner commits). False, logged, when there is no database, the
/// closure throws (the transaction is then rolled back) or the commit fails.
bool localRealmWriter(const std::vector<db::NotificationToken>& withoutNotifying, const std::function<void()>& closure);
bool localRealmWriter(const std::function<void()>& closure);
/// The same, handing the connection it used to `closure`.
bool localRealmWriterWithRealm(const std::vector<db::NotificationToken>& withoutNotifying,
                               const std::function<void(db::Database&)>& closure);
bool localRealmWriterWithRealm(const std::function<void(db::Database&)>& closure);

}  // namespace kartova
