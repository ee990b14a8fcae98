#pragma once

// Shared by the objectdb sources only; never included by users of the module.

#include "objectdb/Database.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kartova::db::detail {

// --- SQLite ----------------------------------------------------------------------------------

std::string quoteIdentifier(std::string_view name);
std::string listTableName(const ObjectSchema& owner, const Property& property);
/// The index of a list of records by element and owner (unquoted).
std::string listElementIndexName(const ObjectSchema& owner, const Property& property);
/// The folding modes (kv_fold flags) that have a substring search table: case, and case with
/// diacritics.
inline constexpr int kSearchFoldings[] = {1, 3};
/// The substring search table of a type for one folding mode: the folded copies of its
/// searchable texts, one row per record (row id = the record's _id).
std::string searchTableName(const ObjectSchema& owner, int folding);
/// The rows of a type whose searched texts changed since the search tables were last brought
/// up to date, with the texts the tables hold for them.
std::string pendingSearchTableName(const ObjectSchema& owner);

/// A trigger this build makes on a type's table, and what an UPDATE of the table's columns
/// makes it note: nothing (it fires on other writes), the row's old searched texts in the
/// pending searches, or the row's chunk in a packed rows' stale chunks, when one of `columns`
/// changes.
struct TableTrigger {
    enum class Note { none, searchTexts, staleChunk };
    std::string name;
    std::string sql;  // as the file's schema holds it
    Note note = Note::none;
    std::vector<std::string> columns;  // property names
    std::string table;                 // the table of the notes, quoted
    int chunkBits = 0;                 // a stale chunk: the row id shifted right by these
    // A stale chunk: what the notes' table's own triggers do when a chunk is noted (an order's
    // ranks cleared), each run once a batch, as its first chunk is noted.
    std::vector<std::string> alsoOnNote;
};
/// The search tables' triggers on a type's table (none without searchable texts).
std::vector<TableTrigger> searchTriggers(const ObjectSchema& schema);

class Connection;

/// Adds to the records this thread has read (see recordsReadOnThisThread).
void countRecordsRead(std::uint64_t records);
void countListRowsRead(std::uint64_t rows);
void countStatementRun();
void countQuerySteps(std::uint64_t steps);

/// Rows a result reads in one statement when its elements are accessed one after another.
inline constexpr std::size_t kPageRows = 32;

/// A prepared statement borrowed from the connection's cache; returned (reset) on destruction.
class Stmt {
public:
    // The cache's idle statements of one text, where it goes back to.
    using Slot = std::vector<sqlite3_stmt*>;
    Stmt(Connection* connection, sqlite3_stmt* statement, Slot* slot, std::uint64_t generation)
        : connection_(connection), statement_(statement), slot_(slot), generation_(generation) {}
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&&) = delete;
    Stmt(const Stmt&) = delete;
    ~Stmt();

    void bind(int index, const Value& value);
    void bindInt(int index, std::int64_t value);
    void bindText(int index, std::string_view text);
    /// Steps once: true when a row is ready, false when done. Throws Error on failure.
    bool step();
    void run() {
        while (step()) {
        }
    }
    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    /// The column read as a value of the given property type.
    Value column(int column, PropertyType type) const;
    /// The column as SQLite stores it (integer, real, text, blob or null), whatever its property.
    Value stored(int column) const;
    sqlite3_stmt* handle() const { return statement_; }

private:
    Connection* connection_;
    sqlite3_stmt* statement_;
    Slot* slot_;
    std::uint64_t generation_;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Opens the file; returns an error message or "".
    /// Without `mapped` the file's pages are read with read calls until mapFile().
    std::string open(const std::string& path, bool readOnly, bool mapped = true);
    /// Reads the file's pages through a mapping of it from the next read on.
    void mapFile();
    /// Whether the schema this connection has read holds the table `name` (no statement runs;
    /// false also where the schema cannot be read).
    bool holdsTable(const std::string& name) const;
    void close();
    sqlite3* handle() const { return db_; }
    Stmt prepare(const std::string& sql);
    void exec(const std::string& sql);
    std::int64_t lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
    /// Takes back a statement prepare() gave, reset, into the slot it came from: the text is not
    /// hashed again. One given before the connection closed is finalized.
    void giveBack(Stmt::Slot* slot, std::uint64_t generation, sqlite3_stmt* statement);

private:
    sqlite3* db_ = nullptr;
    std::string path_;      // counted among the file's writable connections (see open) when set
    // The file opened: one deleted or replaced since is not the file at its path.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool mapped_ = false;  // reads through a mapping of the file (see mapFile)
    std::unordered_map<std::string, Stmt::Slot> cache_;  // its nodes stay put: a slot outlives rehashing
    std::uint64_t generation_ = 0;                       // closes so far
};

/// Closes `db`, the process's last writable connection to the file at `path`. SQLite then
/// folds the log into the file and deletes it, which moves the file's modification time with
/// nothing changed: search files that held for the file before are stamped again after, where
/// no commit can have come in between (see SearchFile.cpp).
void closeLastConnection(sqlite3* db, const std::string& path);

/// Registers kv_fold(text, flags) (1 = case folding, 2 = diacritics removal) and
/// kv_like(text, pattern, flags) (wildcards * and ?) on a connection.
void registerTextFunctions(sqlite3* db);
std::string foldText(std::string_view text, int flags);
bool likeMatch(std::string_view text, std::string_view pattern, int flags);

/// The calls of kv_changed(k, row, old, new), which the same registration adds and which gives
/// back `new`, made on this thread while one lives: each whose old value is not the new one is
/// told with its k and row. An UPDATE that sets a column to kv_changed(k, _id, column, value)
/// tells which of its rows it changes in the statement that changes them.
class ChangedValues {
public:
    explicit ChangedValues(std::function<void(int, std::int64_t)> heard);
    ~ChangedValues();
    ChangedValues(const ChangedValues&) = delete;
    ChangedValues& operator=(const ChangedValues&) = delete;

    void tell(int k, std::int64_t row) const { heard_(k, row); }

private:
    std::function<void(int, std::int64_t)> heard_;
    const ChangedValues* outer_;
};

// --- Records ---------------------------------------------------------------------------------

struct ListState {
    bool loaded = false;
    std::uint64_t version = 0;
    // The list's writes (and the connection's deletes of list rows by value) when this state was
    // last in step with the file: another handle's write moves them on, and this one reloads.
    std::uint64_t writes = 0;
    std::uint64_t valueDeletes = 0;
    std::vector<std::int64_t> ids;                      // managed lists of links: target row ids
    std::vector<std::int64_t> positions;                // managed lists: the ordering keys
    std::vector<Value> values;                          // lists of strings or integers
    std::vector<std::shared_ptr<ObjectState>> objects;  // unmanaged lists of links
};

struct ObjectState {
    const ObjectSchema* schema = nullptr;
    std::vector<Value> values;                        // per property: scalars, and links as target row id when managed
    std::vector<std::shared_ptr<ObjectState>> links;  // unmanaged to-one targets (empty when managed)
    std::vector<std::unique_ptr<ListState>> lists;    // by property, through list()
    std::shared_ptr<Database> db;  // set when managed
    std::int64_t rowId = 0;
    std::uint64_t loadedVersion = 0;
    bool invalidated = false;

    static std::shared_ptr<ObjectState> makeUnmanaged(const ObjectSchema& schema);
    static std::shared_ptr<ObjectState> makeManaged(std::shared_ptr<Database> db, const ObjectSchema& schema,
                                                    std::int64_t rowId);
    ListState& list(int propertyIndex);
};

/// The zero value of a non-optional property type (false, 0, "", ...); null when optional.
Value zeroValue(const Property& property);
/// The value converted to the property's stored kind; throws Error when it cannot be.
Value coerce(const Property& property, const Value& value, const ObjectSchema& schema);
/// Whether the value is one the property takes as it is (what coerce() returns unchanged).
bool ofStoredKind(const Property& property, const Value& value);

// --- Results ---------------------------------------------------------------------------------

struct ResultsState {
    enum class Source { table, list, backlinks };

    std::shared_ptr<Database> db;
    const ObjectSchema* schema = nullptr;
    Source source = Source::table;
    const ObjectSchema* ownerSchema = nullptr;  // list: the owner; backlinks: the origin (== schema)
    int ownerProperty = -1;                     // list property or origin link property
    std::int64_t ownerRowId = 0;                // list owner, or the record linked to
    std::vector<Predicate> predicates;
    std::vector<SortDescriptor> sort;
    std::vector<std::string> distinct;
    mutable std::string error;

    // Caches, refilled when the database version moves.
    mutable bool compiled = false;
    mutable std::string selectSql;
    mutable std::string wholeSql;   // selectSql for reading every row
    mutable std::string fromWhere;  // "FROM ... WHERE ..." shared by aggregates
    mutable std::string countSql;   // the rows' count
    // The rows in the opposite order, ending in "LIMIT ": a set's last rows without reading the
    // others (empty for distinct rows, told apart in memory).
    mutable std::string reversedSql;
    mutable std::vector<Value> binds;
    mutable bool searches = false;  // reads the search tables
    mutable std::uint64_t version = 0;
    mutable bool idsLoaded = false;
    mutable std::vector<std::int64_t> ids;
    // The file's commit count read before the ids were, so a result handed to another thread
    // can tell whether they still hold there.
    mutable std::uint64_t idsFileChanges = 0;
    // The count alone, and the first rows alone, while the ids are not read (same version rule).
    mutable std::optional<std::size_t> counted;
    mutable std::uint64_t countedVersion = 0;
    mutable std::vector<std::int64_t> firstIds;
    mutable bool firstIdsLoaded = false;
    mutable std::uint64_t firstIdsVersion = 0;
    // The file's commit count when each was read outside a write (none inside one), so they go
    // to another thread as the ids do.
    mutable std::optional<std::uint64_t> countedFileChanges;
    mutable std::optional<std::uint64_t> firstIdsFileChanges;
    // How many first rows a reader asked for, past the few a screen shows.
    mutable std::size_t firstRowsWanted = 0;
    // A text search's first rows read from a window of the type's rows in the sort's order
    // (ends in "LIMIT "); empty when the conditions need more than the sort's columns.
    mutable std::string windowSql;
    // A large list's first rows in a descending order of one indexed column, walked along that
    // column's index from the type's side (each row's list membership found through the list's
    // element index) down to a bound value: `walkSql` ends in "LIMIT " with the bound as its
    // last parameter, `walkEdgeSql` reads the column's value that many rows down the index (the
    // offset is ?1), `walkSpanSql` the list's length and the type's last row id (?1 the owner).
    // Empty when the result is no such list or SQLite refused the walk.
    mutable std::string walkSql;
    mutable std::string walkEdgeSql;
    mutable std::string walkSpanSql;
    // When the conditions are one text search alone: its lookup of the search table (the
    // matching row ids), read once per version, and the type's rows in the sort's order (ends in
    // "LIMIT "; empty when a sort key is no column). The ids and first rows are ordered from them.
    mutable std::string matchSql;
    mutable std::string orderSql;
    mutable std::string matchedOrderSql;  // the matched rows (a JSON array bound) in order
    // The sort's one column, when the matched rows may be ordered from its packed order.
    mutable std::string matchedOrderColumn;
    mutable bool matchedOrderAscending = true;
    mutable std::vector<std::int64_t> matched;
    mutable bool matchedLoaded = false;
    mutable std::uint64_t matchedVersion = 0;
    mutable std::uint64_t matchedFileChanges = 0;
    // The stored columns of a page of rows read in one statement (rows [pageStart, pageEnd)),
    // by row id, in the table's column order (same version rule).
    mutable std::unordered_map<std::int64_t, std::vector<Value>> page;
    mutable std::size_t pageStart = 0;
    mutable std::size_t pageEnd = 0;
    mutable std::uint64_t pageVersion = 0;

    std::shared_ptr<ResultsState> derive() const;
    /// Compiles once; false (with error set) when the query is invalid.
    bool compile() const;
    /// Before a read: inside a write, the search tables take the rows written so far.
    void prepareRead() const;
    const std::vector<std::int64_t>& rowIds() const;
    /// A lone search's matching rows, ascending, read once per version.
    const std::vector<std::int64_t>& matchedRows() const;
    /// The matching rows in the result's order.
    std::vector<std::int64_t> orderedMatches() const;
    /// True when rowIds() would answer from what is read already.
    bool idsCurrent() const;
    /// The number of rows, without reading their ids when they are not read yet.
    std::size_t size() const;
    /// How many first rows idAt reads alone.
    std::size_t firstRows() const;
    /// The first `wanted` rows walked along walkSql into firstIds; false (firstIds empty) when
    /// the list is too short for it or the walk found fewer.
    bool walkFirstRows(std::size_t wanted) const;
    /// The row id at `index`, reading only the first rows when that is enough; nullopt past the end.
    std::optional<std::int64_t> idAt(std::size_t index) const;
    /// The record of row `id` at `index`, loaded from the page of rows around it: a page's rows
    /// are read in one statement when the first of them is asked for.
    Object objectAt(std::size_t index, std::int64_t id) const;
};

// --- Notifications ---------------------------------------------------------------------------

// The property indexes a write touched, in ascending order: a bit each, the first 64 without
// an allocation (a catalogue delta notes one set per written row).
class PropertySet {
public:
    void insert(int index) {
        if (index < 64) {
            low_ |= std::uint64_t{1} << static_cast<unsigned>(index);
            return;
        }
        insertHigh(index);
    }
    void insert(const PropertySet& other) {
        low_ |= other.low_;
        if (high_.size() < other.high_.size()) high_.resize(other.high_.size());
        for (std::size_t w = 0; w < other.high_.size(); ++w) high_[w] |= other.high_[w];
    }
    bool contains(int index) const {
        const auto word = static_cast<std::size_t>(index) / 64;
        const std::uint64_t bits = word == 0 ? low_ : word <= high_.size() ? high_[word - 1] : 0;
        return (bits >> (static_cast<unsigned>(index) % 64)) & 1u;
    }
    bool empty() const {
        return low_ == 0 && std::all_of(high_.begin(), high_.end(), [](std::uint64_t w) { return w == 0; });
    }
    bool intersects(const PropertySet& other) const {
        if (low_ & other.low_) return true;
        for (std::size_t w = 0; w < high_.size() && w < other.high_.size(); ++w) {
            if (high_[w] & other.high_[w]) return true;
        }
        return false;
    }
    void clear() {
        low_ = 0;
        high_.clear();
    }
    /// Equal sets compare equal: an insert adds no word past the one it sets.
    bool operator==(const PropertySet& other) const = default;
    std::size_t hash() const {
        std::size_t h = std::hash<std::uint64_t>()(low_);
        for (const std::uint64_t w : high_) h = h * 31 + std::hash<std::uint64_t>()(w);
        return h;
    }
    struct Hash {
        std::size_t operator()(const PropertySet& set) const { return set.hash(); }
    };
    /// The indexes, ascending.
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (std::size_t word = 0; word <= high_.size(); ++word) {
            std::uint64_t bits = word == 0 ? low_ : high_[word - 1];
            while (bits) {
                out.push_back(static_cast<int>(word * 64) + std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
        return out;
    }

private:
    void insertHigh(int index) {
        const auto word = static_cast<std::size_t>(index) / 64;
        if (high_.size() < word) high_.resize(word);
        high_[word - 1] |= std::uint64_t{1} << (static_cast<unsigned>(index) % 64);
    }

    std::uint64_t low_ = 0;
    std::vector<std::uint64_t> high_;  // word w + 1 of the bits
};

struct TableChanges {
    std::unordered_map<std::int64_t, PropertySet> modified;  // row -> property indexes
    std::unordered_set<std::int64_t> deleted;
};

struct ChangeSet {
    std::unordered_map<std::string, TableChanges> tables;  // by class name
    void merge(const ChangeSet& other);
    bool empty() const { return tables.empty(); }
};

struct Registration {
    enum class Kind { results, list, object };
    Kind kind = Kind::results;
    ResultsCore results;
    ListCore list;
    Object object;
    std::function<void(const ResultsCore&, const CollectionChange&)> resultsCallback;
    std::function<void(const CollectionChange&)> listCallback;
    std::function<void(const ObjectChange&)> objectCallback;
    std::vector<std::int64_t> snapshot;
    bool initialDelivered = false;
    bool active = true;
};

/// The diff of two row-id sequences (rows kept but moved count as deleted and inserted).
CollectionChange diffRows(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
                          const TableChanges* changes);

// --- Queries ---------------------------------------------------------------------------------

class DatabaseImpl;
struct PredicateNode;

/// Compiles predicate trees to SQL conditions over a row aliased `alias` of `schema`. Values
/// go to `binds` and appear as numbered parameters.
struct QueryCompiler {
    const DatabaseImpl& database;
    std::vector<Value>& binds;
    int aliases = 0;
    std::string error;
    bool searched = false;  // a condition compiled reads a search table
    /// A record's link compared by its target's key is answered from the link's index (see the
    /// compiler): set where the records are a whole table, which no list or owner narrows first.
    bool linkKeysByIndex = false;
    /// Each search compiled: its condition and the search table's lookup alone (its row ids).
    std::vector<std::pair<std::string, std::string>> searchMatches;

    std::string condition(const Predicate& predicate, const ObjectSchema& schema, const std::string& alias);
    /// One node of a valid predicate's tree.
    std::string condition(const PredicateNode& node, const ObjectSchema& schema, const std::string& alias);
    /// A value expression for a sort or distinct key path (through to-one links).
    std::string keyPathValue(const std::string& keyPath, const ObjectSchema& schema, const std::string& alias);
};

// The live connections of the process per file path.
std::mutex& fileRegistryMutex();
std::map<std::string, std::vector<std::weak_ptr<Database>>>& fileConnections();
// Moves the file's change count on (a commit, or the file deleted), and the change counts of the
// types a commit's changes name (all of them without its changes).
void noteFileChanged(const std::string& path, const ChangeSet* changes = nullptr);
// Moves on the change count of the packed rows of each name a commit to the file packed again or
// left stale (after the commit: a reader that reads the count first never keeps newer bytes
// under an older count for long).
void notePackedRowsChanged(const std::string& path, const std::vector<std::string>& names);
// Changes to the file's packed rows of that name: each commit that packed some again or left some
// stale, and every change that may touch any type.
std::uint64_t packedRowsChangeCount(const std::string& path, std::string_view name);
class DatabaseImpl;
// Packs the registered packed rows' stale chunks again (see PackedRows.hpp), in the open write
// transaction; every commit does it before it ends.
void keepPackedRowsCurrent(DatabaseImpl& d);
// The packed rows' triggers the file holds on a type's table as this build makes them, whether
// or not this process keeps those packed rows.
std::vector<TableTrigger> packedRowsTriggers(DatabaseImpl& d, const ObjectSchema& schema);

// --- Connections -----------------------------------------------------------------------------

struct TableInfo {
    const ObjectSchema* schema = nullptr;
    std::string table;         // quoted
    std::vector<int> columns;  // property indexes stored as columns, in column order
    std::string selectRow;
    std::string selectPage;  // "_id" and the columns of up to kPageRows rows by id
    std::string insertRow;
    std::string insertRowUnlessKeyTaken;  // as insertRow, no row written where a constraint fails
    std::string selectByKey;  // "_id" of the row with a primary key (?1); empty without one
    std::vector<std::pair<const ObjectSchema*, int>> incoming;  // link and list properties targeting it
};

class DatabaseImpl {
public:
    explicit DatabaseImpl(Database& self) : self_(self) {}

    Database& self_;
    Configuration config;
    std::string path;
    std::thread::id owner;
    // Whether the owner thread is the main queue's; refreshed on the owner thread because the
    // main queue may be bound after the file was opened.
    std::atomic<bool> mainThread{false};
    // Opened by the body of a dispatch::Thread (a worker that ends when its work does).
    bool workerThread = false;
    Connection connection;
    std::uint64_t storedSchemaVersion = 0;
    std::vector<const ObjectSchema*> types;
    std::unordered_map<const ObjectSchema*, TableInfo> tables;
    // The UPDATE of a type's row that sets some columns (property indexes, in binding order).
    std::map<std::pair<const ObjectSchema*, std::vector<int>>, std::string> columnUpdates;
    std::unordered_map<std::string, const ObjectSchema*> byName;
    std::uint64_t version = 1;
    // Writes to each list's rows in the open version, by owner and property (see ListState).
    struct ListKey {
        const ObjectSchema* schema;
        std::int64_t owner;
        int property;
        bool operator==(const ListKey&) const = default;
    };
    struct ListKeyHash {
        std::size_t operator()(const ListKey& k) const {
            return std::hash<std::int64_t>()(k.owner) * 31 + std::hash<const void*>()(k.schema) +
                   static_cast<std::size_t>(k.property);
        }
    };
    std::unordered_map<ListKey, std::uint64_t, ListKeyHash> listWrites;
    // List rows deleted by the record they hold, whichever lists they were in.
    std::uint64_t listValueDeletes = 0;
    // Counts of results by their count statement and its bound values, while this connection
    // and the file stay at the version and commit count they were read at: equal queries (a
    // shelf asked for again) are counted once.
    struct KnownCount {
        std::vector<Value> binds;
        std::size_t count = 0;
        std::uint64_t version = 0;
        std::uint64_t fileChanges = 0;
    };
    std::unordered_map<std::string, KnownCount> knownCounts;
    // The file's commit count when this connection last read a whole result (none yet).
    std::optional<std::uint64_t> wholeReadAtChanges;
    bool inWrite = false;
    ChangeSet pending;  // changes of the open write transaction
    bool packedRowsLeftStale = false;  // the open transaction's commit leaves packed rows to a later one
    bool batchOpen = false;            // a keyed writer's batch writes alone (see KeyedRowWriter::Batch)
    std::vector<std::string> packedRowsChanged;  // names of the packed rows the open commit changes
    // The keys of every row of a packed order (by name and direction) as this connection read
    // them, at that packed rows' change count: any set of the rows is put in order from them with
    // no read, sorting that set alone.
    struct KeptOrder {
        std::uint64_t changes = 0;
        bool usable = false;  // false when the keys are not numbers of one kind
        enum class Slot : std::uint8_t { none, null, number };
        std::vector<Slot> slots;  // by row id: whether the row has a key, and whether it is a null
        std::vector<std::uint64_t> keys;  // by row id: a number's key, in the direction's order as unsigned
        // Or, read from the ranks the file keeps, by row id: the row's rank among the distinct
        // keys in ascending order (slots and keys then stay empty; see PackedRows.cpp).
        std::vector<std::uint32_t> ranks;
    };
    std::map<std::pair<std::string, bool>, KeptOrder> keptOrders;
    struct PendingDelivery {
        ChangeSet changes;
        std::vector<const Registration*> skipped;  // observers that do not hear of this commit
    };
    std::vector<PendingDelivery> undeliveredQueue;  // commits not yet delivered to observers
    std::vector<std::weak_ptr<ObjectState>> addedInTransaction;
    std::vector<std::weak_ptr<Registration>> registrations;
    bool deliveryScheduled = false;

    mutable std::mutex uniqueKeysMutex;
    mutable std::unordered_map<const ObjectSchema*, bool> uniqueKeys;  // see keyIsUnique()

    std::mutex inboxMutex;
    ChangeSet inbox;  // changes committed by other connections to the file
    std::atomic<bool> inboxDeliveryPosted{false};  // one main-queue task serves many commits

    void assertOwner() const;
    void requireWrite() const;
    const ObjectSchema* schemaFor(std::string_view className) const;
    const ObjectSchema& requireSchema(std::string_view className) const;
    const TableInfo& table(const ObjectSchema& schema) const;
    /// Whether the file holds each value of the type's primary key once at most, by a unique
    /// index of the key's column alone, as every file this layer makes does; read once per
    /// connection and type. A file made elsewhere may lack the index and hold a key twice.
    bool keyIsUnique(const ObjectSchema& schema) const;

    std::string setUp();  // creates or migrates; returns an error message or ""
    void createTables(const ObjectSchema& schema);
    // Drops the composite indexes of the file's types that the types no longer declare (a file
    // brought up to date as it opens).
    void dropSupersededIndexes();
    /// The triggers that keep the type's kept Booleans current, and their values (after every
    /// type's tables exist: they read other types' tables).
    void keepColumns(const ObjectSchema& schema);
    /// The substring search tables of the type's searchable texts and their triggers.
    void createSearchTables(const ObjectSchema& schema);
    /// Whether a type has searchable texts but the file has no table of their pending rows (the
    /// previous layout, which indexed each row in its triggers).
    bool lacksPendingSearchTables();
    /// Brings the search tables up to date with the rows written since they last were (in the
    /// open write transaction; every commit does it first).
    void indexPendingSearches();

    // Records
    bool loadRow(ObjectState& state);
    /// Takes a row's stored columns (in the table's column order) as the record's values.
    void takeRow(ObjectState& state, std::vector<Value> columns);
    void ensureLoaded(ObjectState& state);
    void loadList(ObjectState& state, int propertyIndex, ListState& list);
    std::uint64_t listWriteCount(const ObjectState& owner, int propertyIndex) const {
        auto it = listWrites.find(ListKey{owner.schema, owner.rowId, propertyIndex});
        return it == listWrites.end() ? 0 : it->second;
    }
    /// True when the list holds what the file does, with no reload needed.
    bool listCurrent(const ObjectState& owner, int propertyIndex, const ListState& list) const {
        return list.loaded && list.version == version && list.valueDeletes == listValueDeletes &&
               list.writes == listWriteCount(owner, propertyIndex);
    }
    /// After a write to a list's rows that the owner's list state followed in memory: it stays
    /// current, and other states of the same list reload.
    void noteListWritten(const ObjectState& owner, int propertyIndex, ListState& list) {
        list.loaded = true;
        list.version = version;
        list.valueDeletes = listValueDeletes;
        list.writes = ++listWrites[ListKey{owner.schema, owner.rowId, propertyIndex}];
    }
    // With `keyTaken`, a new record whose primary key a stored one holds is not written: the
    // flag is set and 0 returned, the record left unmanaged.
    std::int64_t addObject(const std::shared_ptr<ObjectState>& state, UpdatePolicy policy,
                           std::unordered_set<const ObjectState*>& visiting, bool* keyTaken = nullptr);
    void writeList(ObjectState& state, int propertyIndex, bool replace, UpdatePolicy policy);
    void updateColumn(ObjectState& state, int propertyIndex, const Value& value);
    void removeRow(const ObjectSchema& schema, std::int64_t rowId);
    Object objectFor(const ObjectSchema& schema, std::int64_t rowId);
    std::int64_t rowIdForPrimaryKey(const ObjectSchema& schema, const Value& key);
    Object createFromJson(const ObjectSchema& schema, const Json& json, UpdatePolicy policy);

    void markModified(const ObjectSchema& schema, std::int64_t rowId, int propertyIndex);
    void markDeleted(const ObjectSchema& schema, std::int64_t rowId);

    // Transactions and notifications
    void begin();
    void commit(const std::vector<NotificationToken>& skip);
    void rollback();
    void publish(const ChangeSet& changes);
    void scheduleDelivery();
    void deliver();
    void deliverInitial(Registration& registration);
    void addLinkedChanges(const ObjectSchema& schema, const ChangeSet& merged, const std::vector<std::int64_t>& rows,
                          TableChanges& changes);
    NotificationToken addRegistration(std::shared_ptr<Registration> registration);
    std::vector<std::int64_t> snapshotOf(const Registration& registration);
};

}  // namespace kartova::db::detail
