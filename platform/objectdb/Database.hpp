#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/List.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Object.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/Schema.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::db {

class Database;

/// Handed to a migration block while a file moves to a newer schema version. Tables and
/// columns of new types and properties already exist (filled with defaults); the block
/// runs inside the open write transaction and may rewrite records through database().
class Migration {
public:
    Migration(Database& database, std::uint64_t oldSchemaVersion)
        : database_(database), oldSchemaVersion_(oldSchemaVersion) {}
    Database& database() const { return database_; }
    std::uint64_t oldSchemaVersion() const { return oldSchemaVersion_; }
    /// Deletes every stored record of a type, with its lists, also when the new schema no
    /// longer lists the type (its tables are then dropped). False when the file holds no such type.
    bool deleteData(std::string_view className);

private:
    Database& database_;
    std::uint64_t oldSchemaVersion_;
};

/// How a database file is opened.
struct Configuration {
    std::filesystem::path file;
    std::uint64_t schemaVersion = 0;
    std::function<void(Migration&, std::uint64_t oldSchemaVersion)> migrationBlock;
    /// Delete and recreate the file whenever its stored schema or version differs.
    bool deleteIfMigrationNeeded = false;
    /// Asked once per process per file with (total bytes, used bytes); true compacts the file.
    std::function<bool(std::uint64_t totalBytes, std::uint64_t usedBytes)> shouldCompactOnLaunch;
    /// The record types, in a stable order (introspection lists them in this order).
    std::vector<const ObjectSchema*> objectTypes;
    bool readOnly = false;

    /// The process-wide default configuration (file "default.kdb" in the documents folder,
    /// no record types). Every open without an explicit configuration uses it.
    static Configuration defaultConfiguration();
    static void setDefaultConfiguration(Configuration configuration);
};

/// The record types T... as a configuration's objectTypes.
template <class... T>
std::vector<const ObjectSchema*> recordTypes() {
    return {&T::schema()...};
}

/// How add() treats a record whose primary key already exists.
enum class UpdatePolicy {
    error,     // adding a duplicate primary key fails
    all,       // overwrite every property
    modified,  // write only the properties whose value differs
};

namespace detail {
class DatabaseImpl;
}

/// A connection to one database file, confined to the thread that opened it (asserted in debug
/// builds). Opening the same file again on the same thread, with the same schema version and
/// record types, returns the same connection while it is alive. Several files may be open at once.
///
/// Notifications: after a commit on any connection to the file, observers registered on a
/// connection of the main thread are called through DispatchQueue::main(); observers of a
/// connection of another thread are called when that thread calls refresh(). The first
/// delivery (initial) follows the same route.
class Database : public std::enable_shared_from_this<Database> {
public:
    /// Opens (creating, migrating or compacting as configured). nullptr on failure, with the
    /// reason in `error` when given.
    static std::shared_ptr<Database> open(const Configuration& configuration, std::string* error = nullptr);
    static std::shared_ptr<Database> open(std::string* error = nullptr) {
        return open(Configuration::defaultConfiguration(), error);
    }
    /// Deletes a database file and its companion files (it must not be open).
    static bool deleteFiles(const std::filesystem::path& file);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const Configuration& configuration() const;
    /// The schema version stored in the file.
    std::uint64_t schemaVersion() const;

    // --- Schema -----------------------------------------------------------------------------
    /// The registered record types, in configuration order.
    const std::vector<const ObjectSchema*>& schema() const;
    /// The registered type named `className`, or the registered type that extends it.
    const ObjectSchema* schemaFor(std::string_view className) const;

    // --- Reads ------------------------------------------------------------------------------
    template <class T>
    Results<T> objects() {
        return Results<T>(objects(T::schema().className()));
    }
    /// All records of a type in storage order (an error result for an unknown type).
    ResultsCore objects(std::string_view className);
    template <class T>
    std::optional<T> object(const Value& primaryKey) {
        Object o = object(T::schema().className(), primaryKey);
        if (o.isNull()) return std::nullopt;
        return T(std::move(o));
    }
    /// The record with that primary key, or an empty handle.
    Object object(std::string_view className, const Value& primaryKey);

    // --- Write transactions ----------------------------------------------------------------
    /// Runs `block` in a write transaction and commits (skipping the observers of
    /// `skipTokens`). Inside an open transaction the block joins it and nothing is committed
    /// here. An Error or other exception thrown by the block rolls back; a failed commit rolls
    /// back. Returns the error message, or nullopt on success.
    std::optional<std::string> write(const std::function<void()>& block,
                                     const std::vector<NotificationToken>& skipTokens = {});
    void beginWrite();
    /// Commits; throws Error on failure (the transaction is then rolled back).
    void commitWrite(const std::vector<NotificationToken>& skipTokens = {});
    void cancelWrite();
    bool isInWriteTransaction() const;

    // --- Changes (write transaction needed; throw Error) ------------------------------------
    /// Adds an unmanaged record (and the unmanaged records it links to); the handle becomes
    /// managed. With a policy other than `error`, an existing record with the same primary key
    /// is updated instead and the handle then denotes it.
    void add(Object& object, UpdatePolicy policy = UpdatePolicy::error);
    template <class T>
    void add(std::vector<T>& objects, UpdatePolicy policy = UpdatePolicy::error) {
        for (auto& o : objects) add(o, policy);
    }
    /// Adds an unmanaged record of a type with a primary key as add() does, unless a stored
    /// record holds its key: then nothing is written, the handle stays unmanaged and the answer
    /// is false. The key is looked up by the insert itself, not once more before it: for many new
    /// records, of which few may be stored. Throws Error as add() does for any other failure.
    bool addUnlessKeyTaken(Object& object);
    /// Creates a record of `className`, or updates the one with the dictionary's primary key
    /// (policy other than error): keys are property names; nested dictionaries fill links,
    /// arrays fill lists, missing keys keep stored values (defaults on a new record), unknown
    /// keys are ignored.
    Object create(std::string_view className, const Json& dictionary, UpdatePolicy policy = UpdatePolicy::error);
    /// Deletes a managed record: removed from every list, links to it cleared.
    void remove(const Object& object);
    template <class T>
    void deleteAll() {
        deleteAll(T::schema().className());
    }
    void deleteAll(std::string_view className);
    /// Deletes every record of every type.
    void deleteAll();

    /// Moves this connection to the latest committed state and delivers pending notifications.
    void refresh();

    detail::DatabaseImpl& impl() { return *impl_; }
    const detail::DatabaseImpl& impl() const { return *impl_; }

private:
    Database();
    std::unique_ptr<detail::DatabaseImpl> impl_;
    friend class detail::DatabaseImpl;
};

/// Hands a managed record (T a record class) or a result (Results<X> or ResultsCore) to another
/// thread. resolve() on the receiving thread gives the same record (or query) on that thread's
/// connection to the file; a record deleted meanwhile resolves to nothing.
template <class T>
class ThreadSafeReference;

namespace detail {
struct ReferenceData {
    Configuration configuration;
    std::string className;
    std::int64_t rowId = 0;
    std::shared_ptr<const ResultsState> results;
};
std::shared_ptr<ReferenceData> makeReference(const Object& object);
std::shared_ptr<ReferenceData> makeReference(const ResultsCore& results);
std::shared_ptr<ReferenceData> makeReference(const Configuration& configuration, std::string_view className,
                                             std::vector<Predicate> predicates, std::vector<SortDescriptor> sort,
                                             std::vector<std::int64_t> rows, std::uint64_t fileChanges);
template <class T>
std::shared_ptr<ReferenceData> makeReference(const Results<T>& results) {
    return makeReference(results.core());
}
template <class T>
struct IsResults : std::false_type {};
template <class T>
struct IsResults<Results<T>> : std::true_type {};
Object resolveObject(const ReferenceData& data, Database& database);
ResultsCore resolveResults(const ReferenceData& data, Database& database);
}  // namespace detail

template <class T>
class ThreadSafeReference {
public:
    explicit ThreadSafeReference(const T& value) : data_(detail::makeReference(value)) {}
    /// The records of the type that match the predicates, in the sort's order, made with no
    /// connection from their row ids as read while fileChangeCount of the configuration's file
    /// was `fileChanges` (T a Results): a receiver uses them while the file has had no commit
    /// since, and asks its connection otherwise.
    ThreadSafeReference(const Configuration& configuration, std::string_view className, std::vector<Predicate> predicates,
                        std::vector<SortDescriptor> sort, std::vector<std::int64_t> rows, std::uint64_t fileChanges)
        : data_(detail::makeReference(configuration, className, std::move(predicates), std::move(sort), std::move(rows),
                                      fileChanges)) {}
    /// Opens (or reuses) this thread's connection to the same file and resolves there.
    std::optional<T> resolve() const {
        auto database = Database::open(data_->configuration);
        if (!database) return std::nullopt;
        return resolve(*database);
    }
    std::optional<T> resolve(Database& database) const {
        if constexpr (std::is_same_v<T, ResultsCore>) {
            return detail::resolveResults(*data_, database);
        } else if constexpr (detail::IsResults<T>::value) {
            return T(detail::resolveResults(*data_, database));
        } else {
            Object o = detail::resolveObject(*data_, database);
            if (o.isNull()) return std::nullopt;
            return T(std::move(o));
        }
    }

private:
    std::shared_ptr<detail::ReferenceData> data_;
};

}  // namespace kartova::db
