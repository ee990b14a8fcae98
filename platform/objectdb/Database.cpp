#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::db {

using namespace detail;

// --- Default configuration ---------------------------------------------------------------------

namespace {

std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}

std::optional<Configuration>& defaultSlot() {
    static std::optional<Configuration> slot;
    return slot;
}

// Live connections per file, so a commit can tell the other connections to the same file.
struct FileRegistry {
    std::mutex mutex;
    std::map<std::string, std::vector<std::weak_ptr<Database>>> connections;
    std::set<std::string> compactionChecked;
    // Commits per file (and deletions of it), for caches of a file's content.
    std::map<std::string, std::uint64_t> commits;
    // Per file: changes that may touch any type (set-ups, migrations, deletions), and commits
    // per type whose records (or lists) they wrote.
    std::map<std::string, std::uint64_t> wholeFileChanges;
    std::map<std::string, std::map<std::string, std::uint64_t, std::less<>>> typeCommits;
    // Per file: commits that packed rows of a name again or left them stale.
    std::map<std::string, std::map<std::string, std::uint64_t, std::less<>>> packedCommits;
};

FileRegistry& registry() {
    static FileRegistry r;
    return r;
}

}  // namespace

std::mutex& detail::fileRegistryMutex() { return registry().mutex; }
void detail::noteFileChanged(const std::string& path, const ChangeSet* changes) {
    std::lock_guard lock(registry().mutex);
    ++registry().commits[path];
    if (!changes) {
        ++registry().wholeFileChanges[path];
        return;
    }
    auto& types = registry().typeCommits[path];
    for (const auto& [className, table] : changes->tables) ++types[className];
}
void detail::notePackedRowsChanged(const std::string& path, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::lock_guard lock(registry().mutex);
    auto& counts = registry().packedCommits[path];
    for (const auto& name : names) ++counts[name];
}
std::uint64_t detail::packedRowsChangeCount(const std::string& path, std::string_view name) {
    std::lock_guard lock(registry().mutex);
    std::uint64_t count = 0;
    if (const auto it = registry().wholeFileChanges.find(path); it != registry().wholeFileChanges.end()) {
        count += it->second;
    }
    if (const auto file = registry().packedCommits.find(path); file != registry().packedCommits.end()) {
        if (const auto it = file->second.find(name); it != file->second.end()) count += it->second;
    }
    return count;
}
std::map<std::string, std::vector<std::weak_ptr<Database>>>& detail::fileConnections() {
    return registry().connections;
}

namespace {

// This thread's connections by file: a file may be open in more than one configuration at once
// (a reader of its own record types beside the app's), and each is found again while alive.
thread_local std::map<std::string, std::vector<std::weak_ptr<Database>>> threadConnections;

// Connections of worker threads (dispatch::Thread) that ended, kept for the next thread that
// opens the same file: their statements, parsed schema and page cache survive (SQLite drops
// cached pages by itself once the file changed), where a new connection starts them all cold.
// Each query thread opens the catalogue anew, so without them every search paid for that.
class IdleConnections {
public:
    static constexpr std::size_t kPerFile = 2;
    static constexpr std::size_t kTotal = 6;

    // Takes the connection if it can serve another thread as it is; false leaves it to the caller.
    bool park(Database* database) {
        const auto layout = layoutStamp(*database);
        if (!layout) return false;
        std::unique_ptr<Database> evicted;
        std::lock_guard lock(mutex_);
        const auto& path = database->impl().path;
        if (static_cast<std::size_t>(std::count_if(idle_.begin(), idle_.end(), [&](const Entry& e) {
                return e.database->impl().path == path;
            })) >= kPerFile) {
            return false;
        }
        database->impl().connection.mapFile();
        idle_.push_back({std::unique_ptr<Database>(database), *layout});
        if (idle_.size() > kTotal) {
            evicted = std::move(idle_.front().database);
            idle_.erase(idle_.begin());
        }
        return true;
    }
    // An idle connection to the file opened as `configuration` asks, or none.
    std::unique_ptr<Database> take(const std::string& path, const Configuration& configuration) {
        std::vector<std::unique_ptr<Database>> stale;
        std::unique_ptr<Database> found;
        std::lock_guard lock(mutex_);
        for (auto it = idle_.begin(); it != idle_.end() && !found;) {
            const DatabaseImpl& d = it->database->impl();
            const Configuration& c = d.config;
            if (d.path != path || c.schemaVersion != configuration.schemaVersion ||
                c.objectTypes != configuration.objectTypes || c.readOnly != configuration.readOnly) {
                ++it;
                continue;
            }
            // A file made anew at the path is another file, and one whose tables changed since
            // (another program, a migration) is set up again as it opens: both take a new connection.
            if (fileMoved(*it->database) || layoutStamp(*it->database) != it->layout) {
                stale.push_back(std::move(it->database));
            } else {
                found = std::move(it->database);
            }
            it = idle_.erase(it);
        }
        return found;
    }
    // After a commit to the file. SQLite drops a connection's cached pages and its mapping of the
    // file when it first reads the changed file; for a connection that read much of a large file
    // that costs more than a new connection's first read. The committer pays it here, and the
    // next reader finds the connection as fresh as a new one, with its statements and schema.
    void catchUp(const std::string& path) {
        std::lock_guard lock(mutex_);
        for (auto& entry : idle_) {
            const DatabaseImpl& d = entry.database->impl();
            if (d.path != path || !d.connection.handle()) continue;
            sqlite3_exec(d.connection.handle(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
    }
    bool holds(const std::string& path) {
        std::lock_guard lock(mutex_);
        return std::any_of(idle_.begin(), idle_.end(), [&](const Entry& e) { return e.database->impl().path == path; });
    }
    // Closes the idle connections to the file (deleted, or about to be).
    void drop(const std::string& path) {
        std::vector<std::unique_ptr<Database>> gone;
        std::lock_guard lock(mutex_);
        for (auto it = idle_.begin(); it != idle_.end();) {
            if (it->database->impl().path == path) {
                gone.push_back(std::move(it->database));
                it = idle_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return idle_.size();
    }
    void clear() {
        std::vector<Entry> gone;
        std::lock_guard lock(mutex_);
        gone.swap(idle_);
    }

private:
    struct Entry {
        std::unique_ptr<Database> database;
        std::int64_t layout = 0;
    };
    // SQLite's count of changes to the file's tables, indexes and triggers; none when unreadable.
    static std::optional<std::int64_t> layoutStamp(Database& database) {
        try {
            Stmt s = database.impl().connection.prepare("PRAGMA schema_version");
            if (!s.step()) return std::nullopt;
            return s.int64(0);
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    std::mutex mutex_;
    std::vector<Entry> idle_;  // oldest first
};

IdleConnections& idleConnections() {
    static IdleConnections pool;
    return pool;
}

// The last holder of a connection let it go: a worker thread's connection, idle and with nobody
// to notify, waits for the next thread; any other closes (and, the last of its file, writes the
// file's log back into it).
void releaseConnection(Database* database) {
    DatabaseImpl& d = database->impl();
    const bool reusable = d.workerThread && !d.mainThread && !d.inWrite && d.registrations.empty() && d.undeliveredQueue.empty() &&
                          !d.deliveryScheduled && !d.inboxDeliveryPosted && d.connection.handle() != nullptr;
    if (reusable && idleConnections().park(database)) return;
    delete database;
}

std::string canonicalPath(const std::filesystem::path& file) {
    // A screen's reads open their file through here hundreds of times a frame, and normalising
    // takes the path apart each time. An absolute path's normal form does not depend on the
    // working folder, so the last few are kept.
    constexpr std::size_t kKeptPaths = 8;
    thread_local std::vector<std::pair<std::string, std::string>> known;
    const bool absoluteAlready = file.is_absolute();
    if (absoluteAlready) {
        for (const auto& [asked, normal] : known) {
            if (asked == file.native()) return normal;
        }
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(file, ec);
    std::string normal = (ec ? file : absolute).lexically_normal().string();
    if (absoluteAlready) {
        if (known.size() >= kKeptPaths) known.erase(known.begin());
        known.emplace_back(file.native(), normal);
    }
    return normal;
}

std::string databaseFingerprint(const std::vector<const ObjectSchema*>& types) {
    std::vector<std::string> parts;
    for (const auto* t : types) parts.push_back(t->fingerprint());
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (auto& p : parts) out += p + "\n";
    // The layout of list tables: indexed by owner, position and element, so reading a list
    // needs its index alone, and a list of records by element and owner, so finding the lists
    // that hold a record does too.
    return out + "!lists(owner,pos,value;value,owner);";
}

const char* columnType(PropertyType type) {
    switch (type) {
        case PropertyType::boolean:
        case PropertyType::integer:
        case PropertyType::link: return "INTEGER";
        case PropertyType::floating:
        case PropertyType::doubleValue:
        case PropertyType::date: return "REAL";
        case PropertyType::data: return "BLOB";
        default: return "TEXT";
    }
}

enum class SetUpResult { ok, migrationNeeded, failed };

// A schema fingerprint without the layout the database derives from the records: indexes of one
// property ("!idx") and over several columns ("!idx(a,b,);"), search tables ("!search"), the list
// tables' index ("!lists(...);") and kept Booleans (whole properties marked "!any(...)").
std::string withoutDerivedLayout(const std::string& fingerprint) {
    std::string out;
    out.reserve(fingerprint.size());
    std::size_t i = 0;
    while (i < fingerprint.size()) {
        if (fingerprint.compare(i, 5, "!idx(") == 0) {
            const auto end = fingerprint.find(");", i);
            i = end == std::string::npos ? fingerprint.size() : end + 2;
            continue;
        }
        // A property's own index ("name:string!idx;").
        if (fingerprint.compare(i, 4, "!idx") == 0) {
            i += 4;
            continue;
        }
        if (fingerprint.compare(i, 7, "!search") == 0) {
            i += 7;
            continue;
        }
        if (fingerprint.compare(i, 7, "!lists(") == 0) {
            const auto end = fingerprint.find(");", i);
            i = end == std::string::npos ? fingerprint.size() : end + 2;
            continue;
        }
        out += fingerprint[i++];
    }
    // Kept properties: "name:bool!any(list.flag);" after a '{' or ';'.
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        auto end = out.find_first_of(";{}", start);
        if (end == std::string::npos) end = out.size() - 1;
        const auto piece = out.substr(start, end - start + 1);
        if (piece.find("!any(") == std::string::npos) kept += piece;
        start = end + 1;
    }
    return kept;
}

}  // namespace

Configuration Configuration::defaultConfiguration() {
    std::lock_guard lock(defaultMutex());
    if (!defaultSlot()) {
        Configuration c;
        c.file = foundation::FileLocations::documents() / "default.kdb";
        defaultSlot() = std::move(c);
    }
    return *defaultSlot();
}

void Configuration::setDefaultConfiguration(Configuration configuration) {
    std::lock_guard lock(defaultMutex());
    defaultSlot() = std::move(configuration);
}

// --- Opening -----------------------------------------------------------------------------------

Database::Database() : impl_(std::make_unique<DatabaseImpl>(*this)) {}
Database::~Database() = default;

bool Database::deleteFiles(const std::filesystem::path& file) {
    noteFileChanged(canonicalPath(file));
    idleConnections().drop(canonicalPath(file));
    std::error_code ec;
    bool removed = std::filesystem::remove(file, ec);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::remove(file.string() + suffix, ec);
    }
    return removed;
}

namespace {

// Switching a new file to the write-ahead log takes the file's exclusive lock, and SQLite gives
// up at once, without its busy wait, when another connection is switching it too ("database is
// locked"): at a first launch several threads open the same new file. The connections of this
// process switch a file one at a time; the second finds the log in place and has nothing to do.
std::mutex& journalSwitchMutex(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<std::mutex>, std::less<>> byPath;
    std::lock_guard lock(guard);
    auto& mutex = byPath[path];
    if (!mutex) mutex = std::make_unique<std::mutex>();
    return *mutex;
}

SetUpResult setUp(DatabaseImpl& d, std::string& error) {
    Connection& c = d.connection;
    // Found in the schema the connection has just read, a table costs no statement: each look
    // in sqlite_master took a new connection some 25 microseconds. A table not found there (a new
    // file, or one another connection is making) is looked for by SQL, which sees the file as it
    // is now and reports a file SQLite cannot read.
    try {
        if (!d.config.readOnly) {
            std::lock_guard switching(journalSwitchMutex(d.path));
            c.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        }
        const auto hasMeta = [&c] {
            if (c.holdsTable("_kartova_meta")) return true;
            Stmt s = c.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '_kartova_meta'");
            return s.step();
        };
        const std::string fingerprint = databaseFingerprint(d.types);
        bool create = false;
        if (!hasMeta()) {
            if (d.config.readOnly) {
                error = "The file is not an object database: " + d.path;
                return SetUpResult::failed;
            }
            // Decided again under the write lock: another connection (another thread opening
            // the same new file) may have made the tables since the look above.
            c.exec("BEGIN IMMEDIATE");
            if (hasMeta()) {
                c.exec("COMMIT");
            } else {
                std::int64_t otherTables = 0;
                {
                    Stmt tables = c.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
                    tables.step();
                    otherTables = tables.int64(0);
                }
                if (otherTables > 0) {
                    c.exec("ROLLBACK");
                    error = "The file holds other tables and is not an object database: " + d.path;
                    return SetUpResult::failed;
                }
                create = true;
            }
        }
        if (create) {
            c.exec("CREATE TABLE _kartova_meta (key TEXT PRIMARY KEY, value)");
            for (const auto* t : d.types) d.createTables(*t);
            for (const auto* t : d.types) d.keepColumns(*t);
            Stmt meta =
                c.prepare("INSERT INTO _kartova_meta (key, value) VALUES ('schemaVersion', ?1), ('schema', ?2)");
            meta.bindInt(1, static_cast<std::int64_t>(d.config.schemaVersion));
            meta.bindText(2, fingerprint);
            meta.run();
            c.exec("COMMIT");
            noteFileChanged(d.path);
            d.storedSchemaVersion = d.config.schemaVersion;
            return SetUpResult::ok;
        }
        std::uint64_t storedVersion = 0;
        std::string storedFingerprint;
        {
            Stmt s = c.prepare("SELECT key, value FROM _kartova_meta");
            while (s.step()) {
                std::string key = s.text(0);
                if (key == "schemaVersion") storedVersion = static_cast<std::uint64_t>(s.int64(1));
                if (key == "schema") storedFingerprint = s.text(1);
            }
        }
        d.storedSchemaVersion = storedVersion;
        const bool sameLayout = storedFingerprint == fingerprint &&
                                (d.config.readOnly || !d.lacksPendingSearchTables());
        if (storedVersion == d.config.schemaVersion && sameLayout) return SetUpResult::ok;
        // What the database derives from the records (indexes, search tables, kept Booleans) is
        // no part of the records: a file that lacks only that is brought up to date as it opens,
        // at the same version.
        if (storedVersion == d.config.schemaVersion && !d.config.readOnly &&
            withoutDerivedLayout(storedFingerprint) == withoutDerivedLayout(fingerprint)) {
            c.exec("BEGIN IMMEDIATE");
            try {
                for (const auto* t : d.types) d.createTables(*t);
                d.dropSupersededIndexes();
                for (const auto* t : d.types) d.keepColumns(*t);
                Stmt meta = c.prepare("UPDATE _kartova_meta SET value = ?1 WHERE key = 'schema'");
                meta.bindText(1, fingerprint);
                meta.run();
                c.exec("COMMIT");
            } catch (...) {
                c.exec("ROLLBACK");
                throw;
            }
            noteFileChanged(d.path);
            return SetUpResult::ok;
        }
        if (d.config.deleteIfMigrationNeeded) return SetUpResult::migrationNeeded;
        if (storedVersion > d.config.schemaVersion) {
            error = "Provided schema version " + std::to_string(d.config.schemaVersion) +
                    " is less than last set version " + std::to_string(storedVersion);
            return SetUpResult::failed;
        }
        if (storedVersion == d.config.schemaVersion) {
            error = "Migration is required due to schema changes, but the schema version is still " +
                    std::to_string(storedVersion);
            return SetUpResult::failed;
        }
        if (d.config.readOnly) {
            error = "A read-only file cannot be migrated";
            return SetUpResult::failed;
        }
        c.exec("BEGIN IMMEDIATE");
        d.inWrite = true;
        try {
            for (const auto* t : d.types) d.createTables(*t);
            d.dropSupersededIndexes();
            for (const auto* t : d.types) d.keepColumns(*t);
            if (d.config.migrationBlock) {
                Migration migration(d.self_, storedVersion);
                d.config.migrationBlock(migration, storedVersion);
            }
            d.indexPendingSearches();
            Stmt meta = c.prepare("UPDATE _kartova_meta SET value = CASE key WHEN 'schemaVersion' THEN ?1 ELSE ?2 END");
            meta.bindInt(1, static_cast<std::int64_t>(d.config.schemaVersion));
            meta.bindText(2, fingerprint);
            meta.run();
            c.exec("COMMIT");
            noteFileChanged(d.path);
        } catch (...) {
            c.exec("ROLLBACK");
            d.inWrite = false;
            throw;
        }
        d.inWrite = false;
        d.pending = {};
        d.storedSchemaVersion = d.config.schemaVersion;
        return SetUpResult::ok;
    } catch (const std::exception& e) {
        error = e.what();
        return SetUpResult::failed;
    }
}

void buildTables(DatabaseImpl& d) {
    d.columnUpdates.clear();
    for (const auto* t : d.types) {
        d.byName[t->className()] = t;
    }
    for (const auto* t : d.types) {
        for (const ObjectSchema* b = t->base(); b != nullptr; b = b->base()) {
            d.byName.emplace(b->className(), t);
        }
    }
    for (const auto* t : d.types) {
        TableInfo info;
        info.schema = t;
        info.table = quoteIdentifier(t->className());
        std::string names, params;
        for (std::size_t i = 0; i < t->properties().size(); ++i) {
            const Property& p = t->properties()[i];
            if (!p.isColumn() || p.isKept()) continue;
            info.columns.push_back(static_cast<int>(i));
            if (!names.empty()) {
                names += ", ";
                params += ", ";
            }
            names += quoteIdentifier(p.name);
            params += "?" + std::to_string(info.columns.size());
        }
        info.selectRow =
            "SELECT " + (names.empty() ? std::string("_id") : names) + " FROM " + info.table + " WHERE _id = ?1";
        std::string pageIds;
        for (std::size_t k = 1; k <= kPageRows; ++k) {
            pageIds += k > 1 ? ", ?" : "?";
            pageIds += std::to_string(k);
        }
        info.selectPage = "SELECT _id" + (names.empty() ? std::string() : ", " + names) + " FROM " + info.table +
                          " WHERE _id IN (" + pageIds + ")";
        info.insertRow = names.empty() ? "INSERT INTO " + info.table + " DEFAULT VALUES"
                                       : "INSERT INTO " + info.table + " (" + names + ") VALUES (" + params + ")";
        info.insertRowUnlessKeyTaken = "INSERT OR IGNORE" + info.insertRow.substr(std::string_view("INSERT").size());
        if (const Property* key = t->primaryKey()) {
            info.selectByKey = "SELECT _id FROM " + info.table + " WHERE " + quoteIdentifier(key->name) + " = ?1";
        }
        d.tables[t] = std::move(info);
    }
    for (const auto* t : d.types) {
        for (std::size_t i = 0; i < t->properties().size(); ++i) {
            const Property& p = t->properties()[i];
            if (p.type != PropertyType::link && p.type != PropertyType::linkList) continue;
            if (const ObjectSchema* target = d.schemaFor(p.targetClass)) {
                d.tables[target].incoming.emplace_back(t, static_cast<int>(i));
            }
        }
    }
}

}  // namespace

std::shared_ptr<Database> Database::open(const Configuration& configuration, std::string* error) {
    std::string message;
    const std::string path = canonicalPath(configuration.file);
    if (configuration.file.empty()) message = "No database file given";
    for (const auto* t : configuration.objectTypes) {
        if (t == nullptr) message = "A record type is missing";
    }
    if (message.empty()) {
        if (auto it = threadConnections.find(path); it != threadConnections.end()) {
            auto& open = it->second;
            std::erase_if(open, [](const std::weak_ptr<Database>& w) { return w.expired(); });
            for (const auto& weak : open) {
                auto existing = weak.lock();
                if (!existing) continue;
                const Configuration& c = existing->configuration();
                if (c.schemaVersion == configuration.schemaVersion && c.objectTypes == configuration.objectTypes &&
                    c.readOnly == configuration.readOnly) {
                    return existing;
                }
            }
            if (open.empty()) threadConnections.erase(it);
        }
    }
    std::shared_ptr<Database> db;
    // A compaction rule not asked yet is asked by a connection that opens the file.
    bool compactionAsked = !configuration.shouldCompactOnLaunch || configuration.readOnly;
    if (!compactionAsked) {
        std::lock_guard lock(registry().mutex);
        compactionAsked = registry().compactionChecked.count(path) != 0;
    }
    if (message.empty() && compactionAsked) {
        if (auto idle = idleConnections().take(path, configuration)) {
            db = std::shared_ptr<Database>(idle.release(), releaseConnection);
            DatabaseImpl& d = *db->impl_;
            d.config = configuration;
            d.owner = std::this_thread::get_id();
            d.mainThread = dispatch::isMainThread();
            d.workerThread = dispatch::Thread::current() != nullptr;
            ++d.version;
            {
                std::lock_guard lock(d.inboxMutex);
                d.inbox = {};
            }
        }
    }
    if (message.empty() && !db) {
        db = std::shared_ptr<Database>(new Database(), releaseConnection);
        DatabaseImpl& d = *db->impl_;
        d.config = configuration;
        d.path = path;
        d.owner = std::this_thread::get_id();
        d.mainThread = dispatch::isMainThread();
        d.workerThread = dispatch::Thread::current() != nullptr;
        d.types = configuration.objectTypes;
        buildTables(d);
        for (const auto* t : d.types) {
            for (const auto& p : t->properties()) {
                if ((p.type == PropertyType::link || p.type == PropertyType::linkList ||
                     p.type == PropertyType::backlinks) &&
                    !d.schemaFor(p.targetClass) && message.empty()) {
                    message = "Property '" + t->className() + "." + p.name + "' links to '" + p.targetClass +
                              "', which is not a record type of this configuration";
                }
                if (p.isKept() && message.empty()) {
                    const Property* list = t->property(p.anyOfList);
                    const ObjectSchema* element = list ? d.schemaFor(list->targetClass) : nullptr;
                    const Property* flag = element ? element->property(p.anyOfProperty) : nullptr;
                    if (!flag || !(flag->isList() || (flag->type == PropertyType::boolean && !flag->isKept()))) {
                        message = "Property '" + t->className() + "." + p.name + "' needs the Boolean or list '" +
                                  p.anyOfProperty + "' on the records of '" + p.anyOfList + "'";
                    }
                }
            }
        }
        if (message.empty()) {
            std::error_code ec;
            if (configuration.file.has_parent_path()) {
                std::filesystem::create_directories(configuration.file.parent_path(), ec);
            }
            for (int attempt = 0; attempt < 2 && message.empty(); ++attempt) {
                // A query thread's connection reads its first search without a mapping of the
                // file and maps it once idle, for the threads that take it after (see park).
                message = d.connection.open(path, configuration.readOnly, !d.workerThread);
                if (!message.empty()) break;
                SetUpResult r = setUp(d, message);
                if (r == SetUpResult::migrationNeeded && attempt == 0) {
                    d.connection.close();
                    deleteFiles(path);
                    continue;
                }
                if (r == SetUpResult::migrationNeeded) message = "Migration still needed after recreating the file";
                break;
            }
        }
        if (message.empty() && configuration.shouldCompactOnLaunch && !configuration.readOnly) {
            bool first = false;
            {
                std::lock_guard lock(registry().mutex);
                first = registry().compactionChecked.insert(path).second;
            }
            if (first) {
                try {
                    auto pragma = [&](const char* sql) {
                        Stmt s = d.connection.prepare(sql);
                        s.step();
                        return static_cast<std::uint64_t>(s.int64(0));
                    };
                    std::uint64_t pageSize = pragma("PRAGMA page_size");
                    std::uint64_t pages = pragma("PRAGMA page_count");
                    std::uint64_t freePages = pragma("PRAGMA freelist_count");
                    if (configuration.shouldCompactOnLaunch(pages * pageSize, (pages - freePages) * pageSize)) {
                        d.connection.exec("VACUUM");
                    }
                } catch (const std::exception& e) {
                    message = std::string("Compaction failed: ") + e.what();
                }
            }
        }
    }
    if (!message.empty()) {
        // A connection that failed to set up serves nobody else.
        if (db) db->impl_->connection.close();
        if (error) *error = message;
        return nullptr;
    }
    threadConnections[path].push_back(db);
    {
        std::lock_guard lock(registry().mutex);
        auto& list = registry().connections[path];
        std::erase_if(list, [](const std::weak_ptr<Database>& w) { return w.expired(); });
        list.push_back(db);
    }
    return db;
}

const Configuration& Database::configuration() const { return impl_->config; }
std::uint64_t Database::schemaVersion() const { return impl_->storedSchemaVersion; }
std::uint64_t fileChangeCount(const Database& database) {
    std::lock_guard lock(registry().mutex);
    const auto it = registry().commits.find(database.impl().path);
    return it == registry().commits.end() ? 0 : it->second;
}
std::uint64_t fileChangeCount(const std::filesystem::path& file) {
    const std::string path = canonicalPath(file);
    std::lock_guard lock(registry().mutex);
    const auto it = registry().commits.find(path);
    return it == registry().commits.end() ? 0 : it->second;
}
bool readSinceFileChanged(const Database& database) {
    const auto& read = database.impl().wholeReadAtChanges;
    return read && *read == fileChangeCount(database);
}
bool fileMoved(const Database& database) {
    sqlite3* handle = database.impl().connection.handle();
    int moved = 0;
    // Asked of SQLite, which compares the open file with what its path names now.
    if (!handle || sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return true;
    return moved != 0;
}
std::uint64_t typeChangeCount(const Database& database, std::string_view className) {
    const auto& d = database.impl();
    // A name of a base type counts the stored type that extends it.
    const ObjectSchema* schema = d.schemaFor(className);
    const std::string_view stored = schema ? std::string_view(schema->className()) : className;
    std::lock_guard lock(registry().mutex);
    std::uint64_t count = 0;
    if (const auto it = registry().wholeFileChanges.find(d.path); it != registry().wholeFileChanges.end()) {
        count += it->second;
    }
    if (const auto file = registry().typeCommits.find(d.path); file != registry().typeCommits.end()) {
        if (const auto it = file->second.find(stored); it != file->second.end()) count += it->second;
    }
    return count;
}
std::size_t idleConnectionCount() { return idleConnections().count(); }
bool connectionAtHand(const std::filesystem::path& file) {
    const std::string path = canonicalPath(file);
    if (const auto it = threadConnections.find(path); it != threadConnections.end()) {
        if (std::any_of(it->second.begin(), it->second.end(), [](const std::weak_ptr<Database>& w) { return !w.expired(); })) {
            return true;
        }
    }
    return idleConnections().holds(path);
}
void closeIdleConnections() { idleConnections().clear(); }
const std::vector<const ObjectSchema*>& Database::schema() const { return impl_->types; }
const ObjectSchema* Database::schemaFor(std::string_view className) const { return impl_->schemaFor(className); }

// --- Reads ---------------------------------------------------------------------------------

ResultsCore Database::objects(std::string_view className) {
    impl_->assertOwner();
    auto state = std::make_shared<ResultsState>();
    state->db = shared_from_this();
    state->schema = impl_->schemaFor(className);
    if (!state->schema) state->error = "Type '" + std::string(className) + "' is not in this database";
    return ResultsCore(std::move(state));
}

Object Database::object(std::string_view className, const Value& primaryKey) {
    impl_->assertOwner();
    const ObjectSchema* schema = impl_->schemaFor(className);
    if (!schema || !schema->primaryKey()) return Object();
    try {
        std::int64_t id = impl_->rowIdForPrimaryKey(*schema, primaryKey);
        if (id == 0) return Object();
        return impl_->objectFor(*schema, id);
    } catch (const Error&) {
        return Object();
    }
}

// --- Writes --------------------------------------------------------------------------------

std::optional<std::string> Database::write(const std::function<void()>& block,
                                           const std::vector<NotificationToken>& skipTokens) {
    impl_->assertOwner();
    if (impl_->inWrite) {
        block();  // joins the open transaction; its owner commits
        return std::nullopt;
    }
    try {
        impl_->begin();
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    try {
        block();
    } catch (const std::exception& e) {
        if (impl_->inWrite) impl_->rollback();
        return std::string(e.what());
    } catch (...) {
        if (impl_->inWrite) impl_->rollback();
        return std::string("Unknown error in a write transaction");
    }
    if (!impl_->inWrite) return std::nullopt;  // the block committed or cancelled itself
    try {
        impl_->commit(skipTokens);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

void Database::beginWrite() { impl_->begin(); }
void Database::commitWrite(const std::vector<NotificationToken>& skipTokens) { impl_->commit(skipTokens); }
void Database::cancelWrite() {
    if (impl_->inWrite) impl_->rollback();
}
bool Database::isInWriteTransaction() const { return impl_->inWrite; }

void Database::add(Object& object, UpdatePolicy policy) {
    impl_->requireWrite();
    if (object.isNull()) throw Error("Cannot add an empty record handle");
    std::unordered_set<const ObjectState*> visiting;
    impl_->addObject(object.state(), policy, visiting);
}

bool Database::addUnlessKeyTaken(Object& object) {
    impl_->requireWrite();
    if (object.isNull()) throw Error("Cannot add an empty record handle");
    if (object.isManaged()) throw Error("Only an unmanaged record is added unless its key is taken");
    if (!object.objectSchema().primaryKey()) throw Error("'" + object.objectSchema().className() + "' has no primary key");
    std::unordered_set<const ObjectState*> visiting;
    bool keyTaken = false;
    impl_->addObject(object.state(), UpdatePolicy::error, visiting, &keyTaken);
    return !keyTaken;
}

Object Database::create(std::string_view className, const Json& dictionary, UpdatePolicy policy) {
    impl_->requireWrite();
    return impl_->createFromJson(impl_->requireSchema(className), dictionary, policy);
}

void Database::remove(const Object& object) {
    impl_->requireWrite();
    if (object.isNull() || !object.isManaged()) throw Error("Only managed records can be deleted");
    if (object.database() != this) throw Error("The record belongs to another database");
    if (object.isInvalidated()) throw Error("The record was already deleted");
    impl_->removeRow(object.objectSchema(), object.state()->rowId);
    object.state()->invalidated = true;
}

void Database::deleteAll(std::string_view className) {
    impl_->requireWrite();
    const ObjectSchema& schema = impl_->requireSchema(className);
    ResultsCore all = objects(schema.className());
    all.deleteAll();
}

void Database::deleteAll() {
    impl_->requireWrite();
    for (const auto* t : impl_->types) deleteAll(t->className());
}

void Database::refresh() {
    impl_->assertOwner();
    ++impl_->version;
    impl_->deliver();
}

// --- DatabaseImpl: basics ----------------------------------------------------------------------

namespace detail {

void DatabaseImpl::assertOwner() const {
    assert(owner == std::this_thread::get_id() && "a database connection is confined to the thread that opened it");
}

void DatabaseImpl::requireWrite() const {
    assertOwner();
    if (!inWrite) throw Error("Cannot modify managed records outside of a write transaction");
    if (batchOpen) throw Error("Cannot modify records while a batch of rows is being written");
}

const ObjectSchema* DatabaseImpl::schemaFor(std::string_view className) const {
    auto it = byName.find(std::string(className));
    return it == byName.end() ? nullptr : it->second;
}

const ObjectSchema& DatabaseImpl::requireSchema(std::string_view className) const {
    const ObjectSchema* s = schemaFor(className);
    if (!s) throw Error("Type '" + std::string(className) + "' is not in this database");
    return *s;
}

const TableInfo& DatabaseImpl::table(const ObjectSchema& schema) const {
    auto it = tables.find(&schema);
    if (it == tables.end()) {
        const ObjectSchema* registered = schemaFor(schema.className());
        if (registered) it = tables.find(registered);
        if (it == tables.end()) throw Error("Type '" + schema.className() + "' is not in this database");
    }
    return it->second;
}

bool DatabaseImpl::keyIsUnique(const ObjectSchema& schema) const {
    const Property* key = schema.primaryKey();
    if (!key) return false;
    const std::lock_guard lock(uniqueKeysMutex);
    if (const auto known = uniqueKeys.find(&schema); known != uniqueKeys.end()) return known->second;
    // A unique index whole (not partial) of the key's column alone, in the column's own order:
    // the comparison `key = ?` then finds one row at most.
    static constexpr const char* kSql =
        "SELECT 1 FROM pragma_index_list(?1) l WHERE l.\"unique\" = 1 AND l.partial = 0 AND "
        "(SELECT count(*) FROM pragma_index_info(l.name)) = 1 AND EXISTS (SELECT 1 FROM pragma_index_xinfo(l.name) x "
        "WHERE x.key = 1 AND x.name = ?2 AND x.coll = 'BINARY')";
    sqlite3_stmt* statement = nullptr;
    bool unique = false;
    if (sqlite3_prepare_v2(connection.handle(), kSql, -1, &statement, nullptr) == SQLITE_OK) {
        const std::string& table = schema.className();
        sqlite3_bind_text(statement, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, key->name.c_str(), static_cast<int>(key->name.size()), SQLITE_TRANSIENT);
        unique = sqlite3_step(statement) == SQLITE_ROW;
    }
    sqlite3_finalize(statement);
    uniqueKeys.emplace(&schema, unique);
    return unique;
}

void DatabaseImpl::createTables(const ObjectSchema& schema) {
    const std::string t = quoteIdentifier(schema.className());
    std::set<std::string> existing;
    {
        Stmt info = connection.prepare("SELECT name FROM pragma_table_info(?1)");
        info.bindText(1, schema.className());
        while (info.step()) existing.insert(info.text(0));
    }
    const auto columnDefinition = [](const Property& p) {
        // A kept Boolean is false until its triggers say otherwise (a record with no list).
        return quoteIdentifier(p.name) + " " + columnType(p.type) + (p.isKept() ? " NOT NULL DEFAULT 0" : "");
    };
    if (existing.empty()) {
        // One statement for a new table: each ALTER TABLE makes SQLite parse the whole schema
        // again, which made opening a new file quadratic in its number of columns.
        std::string create = "CREATE TABLE " + t + " (_id INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& p : schema.properties()) {
            if (p.isColumn()) create += ", " + columnDefinition(p);
        }
        connection.exec(create + ")");
    }
    for (const auto& p : schema.properties()) {
        if (p.isColumn() && !existing.empty() && !existing.count(p.name)) {
            connection.exec("ALTER TABLE " + t + " ADD COLUMN " + columnDefinition(p));
            if (p.type != PropertyType::link && !p.isKept()) {
                // Records that predate the property get its default.
                Value def = p.defaultValue.isNull() ? zeroValue(p) : p.defaultValue;
                Stmt fill = connection.prepare("UPDATE " + t + " SET " + quoteIdentifier(p.name) + " = ?1");
                fill.bind(1, def);
                fill.run();
            }
        }
        if (p.primaryKey) {
            connection.exec("CREATE UNIQUE INDEX IF NOT EXISTS " + quoteIdentifier(schema.className() + ".pk") +
                            " ON " + t + " (" + quoteIdentifier(p.name) + ")");
        } else if (p.indexed || p.type == PropertyType::link) {
            connection.exec("CREATE INDEX IF NOT EXISTS " + quoteIdentifier(schema.className() + ".idx." + p.name) +
                            " ON " + t + " (" + quoteIdentifier(p.name) + ")");
        }
        if (p.isList()) {
            const std::string l = listTableName(schema, p);
            connection.exec("CREATE TABLE IF NOT EXISTS " + l +
                            " (owner INTEGER NOT NULL, pos INTEGER NOT NULL, value)");
            // The element in the index too: a list is read from its index alone, one seek per
            // owner, where an index of owner and position only adds a row read per element.
            connection.exec("CREATE INDEX IF NOT EXISTS " +
                            quoteIdentifier(schema.className() + "." + p.name + ".list") + " ON " + l +
                            " (owner, pos, value)");
            // The index files of the earlier layout had.
            connection.exec("DROP INDEX IF EXISTS " + quoteIdentifier(schema.className() + "." + p.name + ".owner"));
            if (p.type == PropertyType::linkList) {
                // The owner in the element's index too: the lists that hold a record are read from
                // the index alone, where an index of the element only added a row read per list.
                connection.exec("CREATE INDEX IF NOT EXISTS " + quoteIdentifier(listElementIndexName(schema, p)) + " ON " +
                                l + " (value, owner)");
                connection.exec("DROP INDEX IF EXISTS " + quoteIdentifier(schema.className() + "." + p.name + ".value"));
            }
        }
    }
    createSearchTables(schema);
    for (const auto& columns : schema.compositeIndexes()) {
        std::string name = schema.className() + ".idx";
        std::string keys;
        for (const auto& column : columns) {
            name += "." + column;
            if (!keys.empty()) keys += ", ";
            keys += quoteIdentifier(column);
        }
        connection.exec("CREATE INDEX IF NOT EXISTS " + quoteIdentifier(name) + " ON " + t + " (" + keys + ")");
    }
}

void DatabaseImpl::dropSupersededIndexes() {
    // A composite index a type no longer declares (one a wider index replaced) would only slow
    // every write: it goes. Names of one property ("<type>.idx.<property>") are not composite.
    std::set<std::string> declared;
    for (const auto* type : types) {
        for (const auto& columns : type->compositeIndexes()) {
            std::string name = type->className() + ".idx";
            for (const auto& column : columns) name += "." + column;
            declared.insert(std::move(name));
        }
    }
    std::vector<std::string> superseded;
    {
        Stmt indexes = connection.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%.idx.%.%'");
        while (indexes.step()) {
            std::string name = indexes.text(0);
            const auto at = name.find(".idx.");
            if (at == std::string::npos || declared.count(name)) continue;
            const std::string className = name.substr(0, at);
            const bool ofAType = std::any_of(types.begin(), types.end(), [&](const ObjectSchema* type) {
                return type->className() == className;
            });
            if (ofAType) superseded.push_back(std::move(name));
        }
    }
    for (const auto& name : superseded) connection.exec("DROP INDEX IF EXISTS " + quoteIdentifier(name));
}

void DatabaseImpl::keepColumns(const ObjectSchema& schema) {
    const std::string owner = table(schema).table;
    for (const auto& p : schema.properties()) {
        if (!p.isKept()) continue;
        const Property& listProperty = *schema.property(p.anyOfList);
        const ObjectSchema& elementSchema = *schemaFor(listProperty.targetClass);
        const Property& elementProperty = *elementSchema.property(p.anyOfProperty);
        const std::string list = listTableName(schema, listProperty);
        const std::string element = table(elementSchema).table;
        const std::string kept = quoteIdentifier(p.name);
        const std::string flag = quoteIdentifier(p.anyOfProperty);
        const bool ofList = elementProperty.isList();
        const std::string elementList = ofList ? listTableName(elementSchema, elementProperty) : std::string();
        // What makes the element `ke` count: its flag, or a row in its own list (a record's rows
        // in every list go before the record does, so a row always has its record).
        const std::string counts =
            ofList ? "EXISTS (SELECT 1 FROM " + elementList + " kel WHERE kel.owner = ke._id)" : "ke." + flag + " = 1";
        const auto anyOf = [&](const std::string& ownerId) {
            return "EXISTS (SELECT 1 FROM " + list + " kl JOIN " + element + " ke ON ke._id = kl.value WHERE kl.owner = " +
                   ownerId + " AND " + counts + ")";
        };
        const auto recompute = [&](const std::string& ownerId) {
            return "UPDATE " + owner + " SET " + kept + " = " + anyOf(ownerId) + " WHERE _id = " + ownerId + ";";
        };
        // The unary plus takes the row id's type away: compared with a trigger's typed row id,
        // the list's untyped value column is converted and its index not used (a scan of the
        // whole list for each element written).
        const auto ownersOf = [&](const std::string& elementId) {
            return "_id IN (SELECT owner FROM " + list + " WHERE value = +" + elementId + ")";
        };
        const auto ofElement = [&](const std::string& elementId) {
            return "UPDATE " + owner + " SET " + kept + " = " + anyOf(owner + "._id") + " WHERE " + ownersOf(elementId) + ";";
        };
        // Every write that can change the answer: the list gains, loses or changes an element, an
        // element's flag or own list changes, an element goes.
        std::vector<std::pair<std::string, std::string>> triggers = {
            {"insert", "AFTER INSERT ON " + list + " BEGIN UPDATE " + owner + " SET " + kept + " = 1 WHERE _id = new.owner AND " +
                           kept + " IS NOT 1 AND EXISTS (SELECT 1 FROM " + element + " ke WHERE ke._id = new.value AND " +
                           counts + "); END"},
            {"delete", "AFTER DELETE ON " + list + " BEGIN " + recompute("old.owner") + " END"},
            {"move", "AFTER UPDATE OF owner, value ON " + list + " BEGIN " + recompute("old.owner") + " " +
                         recompute("new.owner") + " END"},
            {"gone", "AFTER DELETE ON " + element + " BEGIN " + ofElement("old._id") + " END"},
        };
        if (ofList) {
            // A row gained makes the element's owners true at once; a row lost or moved asks again.
            triggers.push_back({"element.insert", "AFTER INSERT ON " + elementList + " BEGIN UPDATE " + owner + " SET " +
                                                      kept + " = 1 WHERE " + ownersOf("new.owner") + " AND " + kept +
                                                      " IS NOT 1; END"});
            triggers.push_back({"element.delete", "AFTER DELETE ON " + elementList + " BEGIN " + ofElement("old.owner") + " END"});
            triggers.push_back({"element.move", "AFTER UPDATE OF owner ON " + elementList +
                                                    " WHEN old.owner IS NOT new.owner BEGIN " + ofElement("old.owner") +
                                                    " " + ofElement("new.owner") + " END"});
        } else {
            triggers.push_back({"flag", "AFTER UPDATE OF " + flag + " ON " + element + " WHEN old." + flag + " IS NOT new." +
                                            flag + " BEGIN " + ofElement("new._id") + " END"});
        }
        // Those of the other kind too: the element property may have changed kind.
        for (const char* name : {"insert", "delete", "move", "gone", "flag", "element.insert", "element.delete", "element.move"}) {
            connection.exec("DROP TRIGGER IF EXISTS " + quoteIdentifier(schema.className() + "." + p.name + "." + name));
        }
        for (const auto& [name, body] : triggers) {
            connection.exec("CREATE TRIGGER " + quoteIdentifier(schema.className() + "." + p.name + "." + name) + " " + body);
        }
        // Records stored before (a file moving to this schema) get their value in one statement.
        connection.exec("UPDATE " + owner + " SET " + kept + " = " + anyOf(owner + "._id"));
    }
}

namespace {

bool hasSearchableTexts(const ObjectSchema& schema) {
    return std::any_of(schema.properties().begin(), schema.properties().end(),
                       [](const Property& p) { return p.searchable; });
}

std::vector<std::string> searchableColumns(const ObjectSchema& schema) {
    std::vector<std::string> columns;
    for (const auto& p : schema.properties()) {
        if (p.searchable) columns.push_back(quoteIdentifier(p.name));
    }
    return columns;
}

// "a, b" or, folded, "kv_fold(<prefix>a, f), kv_fold(<prefix>b, f)".
std::string columnList(const std::vector<std::string>& columns, const std::string& prefix, int folding) {
    std::string out;
    for (const auto& c : columns) {
        if (!out.empty()) out += ", ";
        out += folding ? "kv_fold(" + prefix + c + ", " + std::to_string(folding) + ")" : prefix + c;
    }
    return out;
}

}  // namespace

void DatabaseImpl::createSearchTables(const ObjectSchema& schema) {
    const std::vector<std::string> columns = searchableColumns(schema);
    if (columns.empty()) return;
    const std::string t = quoteIdentifier(schema.className());
    const std::string pending = pendingSearchTableName(schema);
    for (const int folding : kSearchFoldings) {
        const std::string search = searchTableName(schema, folding);
        const std::string bare = schema.className() + ".search." + std::to_string(folding);
        bool exists = false;
        {
            Stmt found = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            found.bindText(1, bare);
            exists = found.step();
        }
        if (!exists) {
            // Trigrams of the folded texts: any substring of three characters or more is an index
            // lookup. Contentless: the texts are in the record's table already.
            connection.exec("CREATE VIRTUAL TABLE " + search + " USING fts5(" + columnList(columns, "", 0) +
                            ", content='', tokenize='trigram case_sensitive 1')");
            // Records already stored (a file moving to this schema) are indexed in one statement.
            connection.exec("INSERT INTO " + search + " (rowid, " + columnList(columns, "", 0) + ") SELECT _id, " +
                            columnList(columns, "", folding) + " FROM " + t);
        }
        // Files of the previous layout indexed each row as it was written.
        for (const char* kind : {".insert", ".delete", ".update"}) {
            connection.exec("DROP TRIGGER IF EXISTS " + quoteIdentifier(bare + kind));
        }
    }
    // The triggers note every write that changes a searched text, whoever makes it: the row, and
    // the texts the search tables hold for it (a row added since has none). Each commit indexes
    // the noted rows at once, in row order (see indexPendingSearches): one row at a time, a
    // trigram table costs several times as much.
    connection.exec("CREATE TABLE IF NOT EXISTS " + pending + " (id INTEGER PRIMARY KEY, indexed INTEGER NOT NULL, " +
                    columnList(columns, "", 0) + ")");
    for (const TableTrigger& trigger : searchTriggers(schema)) {
        connection.exec("DROP TRIGGER IF EXISTS " + quoteIdentifier(trigger.name));
        connection.exec(trigger.sql);
    }
}

std::vector<TableTrigger> searchTriggers(const ObjectSchema& schema) {
    const std::vector<std::string> columns = searchableColumns(schema);
    if (columns.empty()) return {};
    const std::string t = quoteIdentifier(schema.className());
    const std::string pending = pendingSearchTableName(schema);
    const std::string noteOld = "INSERT OR IGNORE INTO " + pending + " (id, indexed, " + columnList(columns, "", 0) +
                                ") VALUES (old._id, 1, " + columnList(columns, "old.", 0) + ");";
    std::string changed;
    for (const auto& c : columns) changed += (changed.empty() ? "" : " OR ") + ("old." + c + " IS NOT new." + c);
    const std::string name = schema.className() + ".search";
    const auto create = [](const std::string& trigger, const std::string& body) {
        return "CREATE TRIGGER " + quoteIdentifier(trigger) + " " + body;
    };
    std::vector<TableTrigger> triggers;
    triggers.push_back({name + ".insert",
                        create(name + ".insert", "AFTER INSERT ON " + t + " BEGIN INSERT OR IGNORE INTO " + pending +
                                                     " (id, indexed) VALUES (new._id, 0); END")});
    triggers.push_back({name + ".delete", create(name + ".delete", "AFTER DELETE ON " + t + " BEGIN " + noteOld + " END")});
    TableTrigger update{name + ".update", create(name + ".update", "AFTER UPDATE OF " + columnList(columns, "", 0) + " ON " +
                                                                      t + " WHEN " + changed + " BEGIN " + noteOld + " END")};
    update.note = TableTrigger::Note::searchTexts;
    for (const auto& p : schema.properties()) {
        if (p.searchable) update.columns.push_back(p.name);
    }
    update.table = pending;
    triggers.push_back(std::move(update));
    return triggers;
}

bool DatabaseImpl::lacksPendingSearchTables() {
    for (const auto* type : types) {
        if (!hasSearchableTexts(*type)) continue;
        const std::string name = type->className() + ".search.pending";
        if (connection.holdsTable(name)) continue;
        Stmt found = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        found.bindText(1, name);
        if (!found.step()) return true;
    }
    return false;
}

void DatabaseImpl::indexPendingSearches() {
    for (const auto* type : types) {
        if (!hasSearchableTexts(*type)) continue;
        const std::string pending = pendingSearchTableName(*type);
        {
            Stmt any = connection.prepare("SELECT EXISTS (SELECT 1 FROM " + pending + ")");
            if (!any.step() || any.int64(0) == 0) continue;
        }
        const std::vector<std::string> columns = searchableColumns(*type);
        const std::string names = columnList(columns, "", 0);
        for (const int folding : kSearchFoldings) {
            const std::string search = searchTableName(*type, folding);
            // Rows in increasing order, the old texts out before the new ones go in: the table
            // takes them into one batch instead of writing one per row.
            connection.prepare("INSERT INTO " + search + " (" + search + ", rowid, " + names + ") SELECT 'delete', id, " +
                               columnList(columns, "", folding) + " FROM " + pending + " WHERE indexed = 1 ORDER BY id")
                .run();
            connection.prepare("INSERT INTO " + search + " (rowid, " + names + ") SELECT _id, " +
                               columnList(columns, "", folding) + " FROM " + quoteIdentifier(type->className()) +
                               " WHERE _id IN (SELECT id FROM " + pending + ") ORDER BY _id")
                .run();
        }
        connection.prepare("DELETE FROM " + pending).run();
    }
}

// --- Transactions ------------------------------------------------------------------------------

void DatabaseImpl::begin() {
    assertOwner();
    if (inWrite) throw Error("The database is already in a write transaction");
    if (config.readOnly) throw Error("The database is read-only");
    connection.exec("BEGIN IMMEDIATE");
    inWrite = true;
    pending = {};
    packedRowsLeftStale = false;
    packedRowsChanged.clear();
}

void DatabaseImpl::commit(const std::vector<NotificationToken>& skip) {
    assertOwner();
    if (!inWrite) throw Error("No write transaction to commit");
    if (batchOpen) throw Error("Cannot commit while a batch of rows is being written");
    try {
        indexPendingSearches();
        keepPackedRowsCurrent(*this);
        connection.exec("COMMIT");
    } catch (const Error&) {
        rollback();
        throw;
    }
    inWrite = false;
    ++version;
    listWrites.clear();
    notePackedRowsChanged(path, packedRowsChanged);
    packedRowsChanged.clear();
    noteFileChanged(path, &pending);
    idleConnections().catchUp(path);
    addedInTransaction.clear();
    ChangeSet changes = std::move(pending);
    pending = {};
    publish(changes);

    std::vector<const Registration*> skipped;
    for (const auto& token : skip) {
        if (token.registration()) skipped.push_back(token.registration());
    }
    for (auto& weak : registrations) {
        auto r = weak.lock();
        if (!r || !r->active || !r->initialDelivered) continue;
        if (std::find(skipped.begin(), skipped.end(), r.get()) != skipped.end()) {
            r->snapshot = snapshotOf(*r);  // this commit is absorbed silently
        }
    }
    std::erase_if(registrations, [](const std::weak_ptr<Registration>& w) { return w.expired(); });
    if (registrations.empty()) return;  // nobody listens on this connection
    undeliveredQueue.push_back({std::move(changes), std::move(skipped)});
    scheduleDelivery();
}

void DatabaseImpl::rollback() {
    // SQLite rolls back by itself after some failures; only an open transaction needs it.
    if (sqlite3_get_autocommit(connection.handle()) == 0) connection.exec("ROLLBACK");
    inWrite = false;
    pending = {};
    packedRowsChanged.clear();
    ++version;
    listWrites.clear();
    // Records added in the cancelled transaction never existed.
    for (auto& weak : addedInTransaction) {
        if (auto s = weak.lock()) s->invalidated = true;
    }
    addedInTransaction.clear();
}

}  // namespace detail

// --- Migrations --------------------------------------------------------------------------------

bool Migration::deleteData(std::string_view className) {
    // A base class name resolves to its stored subclass; only the type's own table counts.
    if (const auto* schema = database_.schemaFor(className); schema && schema->className() == className) {
        database_.deleteAll(className);
        return true;
    }
    // A type gone from the schema keeps its tables: the type's own and one per list, named
    // "<type>.<property>" (type names hold no dot).
    auto& connection = database_.impl().connection;
    std::vector<std::string> tables;
    {
        Stmt found = connection.prepare(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND (name = ?1 OR substr(name, 1, length(?1) + 1) = ?1 || '.')");
        found.bindText(1, className);
        while (found.step()) tables.push_back(found.text(0));
    }
    for (const auto& table : tables) connection.exec("DROP TABLE " + quoteIdentifier(table));
    return !tables.empty();
}

}  // namespace kartova::db
