#include "objectdb/Results.hpp"

#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/PackedRows.hpp"
#include "objectdb/PredicateTree.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <stdexcept>

namespace kartova::db {

using namespace detail;

namespace detail {

namespace {

// A screen's first rows: reading this many ids (with LIMIT) answers them without reading and
// sorting every matching row. SQLite's cost of a LIMIT grows with it, so it stays small; a read
// past it reads every id (a reader that wants more first rows says so, see firstRowIds).
constexpr std::size_t kFirstRows = 32;

// How many of the type's rows in a search's order its first rows are looked for in. A common
// word has its first hundred well inside them, read along the sort's index without touching a
// row; a rarer one has few matches, whose rows the full order reads cheaply.
constexpr std::size_t kWindowRows = 16384;

// A list's first rows walked from the type's side pass at most this share of the list's length
// in rows (see walkFirstRows).
constexpr std::int64_t kWalkShare = 8;

// Counts read outside a write by any connection of the process, by file, count statement and
// bound values, at the file's commit count: a count a worker thread read (at launch, say)
// answers an equal query on another thread until the next commit to the file.
struct SharedCount {
    std::vector<Value> binds;
    std::size_t count = 0;
    std::uint64_t fileChanges = 0;
};
constexpr std::size_t kMostSharedCounts = 256;

std::mutex& sharedCountsMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unordered_map<std::string, SharedCount>& sharedCounts() {
    static std::unordered_map<std::string, SharedCount> counts;
    return counts;
}

std::optional<std::size_t> sharedCount(const std::string& key, const std::vector<Value>& binds, std::uint64_t changes) {
    std::lock_guard lock(sharedCountsMutex());
    const auto found = sharedCounts().find(key);
    if (found == sharedCounts().end() || found->second.fileChanges != changes || found->second.binds != binds) {
        return std::nullopt;
    }
    return found->second.count;
}

void shareCount(std::string key, const std::vector<Value>& binds, std::size_t count, std::uint64_t changes) {
    std::lock_guard lock(sharedCountsMutex());
    auto& counts = sharedCounts();
    if (counts.size() >= kMostSharedCounts && !counts.contains(key)) counts.clear();
    counts[std::move(key)] = SharedCount{binds, count, changes};
}

// An AND of more operands than this is kept whole: the compiler nests its operands in groups so
// SQLite's expression depth stays in bounds, which a flat WHERE would not.
constexpr std::size_t kMostConjuncts = 64;

// The conditions `node` asks all of, in order: the operands of its ANDs, or the node itself.
void appendConjuncts(const PredicateNode& node, std::vector<const PredicateNode*>& into) {
    if (node.kind != PredicateNode::Kind::andNode || node.children.empty() || node.children.size() > kMostConjuncts) {
        into.push_back(&node);
        return;
    }
    for (const auto& child : node.children) appendConjuncts(*child, into);
}

}  // namespace

std::shared_ptr<ResultsState> ResultsState::derive() const {
    auto s = std::make_shared<ResultsState>();
    s->db = db;
    s->schema = schema;
    s->source = source;
    s->ownerSchema = ownerSchema;
    s->ownerProperty = ownerProperty;
    s->ownerRowId = ownerRowId;
    s->predicates = predicates;
    s->sort = sort;
    s->distinct = distinct;
    s->error = error;
    return s;
}

bool ResultsState::compile() const {
    if (compiled) return error.empty();
    compiled = true;
    if (!error.empty() || !db || !schema) {
        if (error.empty()) error = "The result has no database";
        return false;
    }
    const DatabaseImpl& d = db->impl();
    binds.clear();
    QueryCompiler qc{d, binds};
    qc.linkKeysByIndex = source == Source::table;
    std::string from = "FROM " + d.table(*schema).table + " t0";
    std::string baseOrder = "t0._id";
    std::vector<std::string> conditions;
    try {
        if (source == Source::list) {
            const Property& p = ownerSchema->properties()[static_cast<std::size_t>(ownerProperty)];
            binds.push_back(Value(ownerRowId));
            from = "FROM " + listTableName(*ownerSchema, p) + " l0 JOIN " + d.table(*schema).table +
                   " t0 ON t0._id = l0.value";
            conditions.push_back("l0.owner = ?1");
            baseOrder = "l0.pos";
        } else if (source == Source::backlinks) {
            const Property& p = schema->properties()[static_cast<std::size_t>(ownerProperty)];
            binds.push_back(Value(ownerRowId));
            if (p.type == PropertyType::link) {
                conditions.push_back("t0." + quoteIdentifier(p.name) + " = ?1");
            } else {
                conditions.push_back("t0._id IN (SELECT owner FROM " + listTableName(*schema, p) +
                                     " WHERE value = ?1)");
            }
        }
    } catch (const Error& e) {
        error = e.what();
        return false;
    }
    // Every condition that must hold, one by one: the operands of a filter's AND stand alone, so
    // one a set has already (its own filter, or a filter that repeats part of it) is seen.
    std::vector<const PredicateNode*> musts;
    for (const auto& p : predicates) {
        if (!p.isValid()) {
            error = p.error();
            return false;
        }
        appendConjuncts(*p.root(), musts);
    }
    // A condition met already is not asked again (a set filtered once more by its own filter):
    // SQLite takes each copy for another cut of the rows and may plan for far fewer than come.
    std::vector<std::pair<std::string, std::vector<Value>>> asked;
    for (const auto* node : musts) {
        std::vector<Value> alone;
        QueryCompiler single{d, alone};
        single.linkKeysByIndex = qc.linkKeysByIndex;
        std::string key = single.condition(*node, *schema, "t0");
        if (single.error.empty()) {
            const bool repeated = std::any_of(asked.begin(), asked.end(), [&](const auto& earlier) {
                return earlier.first == key && earlier.second == alone;
            });
            if (repeated) continue;
            asked.emplace_back(std::move(key), std::move(alone));
        }
        std::string c = qc.condition(*node, *schema, "t0");
        if (!qc.error.empty()) {
            error = qc.error;
            return false;
        }
        conditions.push_back(std::move(c));
    }
    searches = qc.searched;
    std::string order;
    std::string reversedOrder;
    std::string wholeOrder;  // the same keys, kept from the indexes (see wholeSql)
    std::string windowColumns;  // the sort's columns, when every sort key is a column of the row
    std::vector<std::string> sortColumns;
    bool plainSort = source == Source::table && !sort.empty();
    for (const auto& key : sort) {
        std::string expression = qc.keyPathValue(key.keyPath, *schema, "t0");
        if (!qc.error.empty()) {
            error = "Cannot sort on '" + key.keyPath + "': " + qc.error;
            return false;
        }
        order += expression + (key.ascending ? " ASC, " : " DESC, ");
        reversedOrder += expression + (key.ascending ? " DESC, " : " ASC, ");
        wholeOrder += "+" + expression + (key.ascending ? " ASC, " : " DESC, ");
        const Property* p = schema->property(key.keyPath);
        if (p && p->isColumn() && expression == "t0." + quoteIdentifier(p->name)) {
            windowColumns += ", " + expression;
            sortColumns.push_back(p->name);
        } else {
            plainSort = false;
        }
    }
    // An index that leads with the sort's columns holds more of the row the window can offer.
    for (const auto& index : schema->compositeIndexes()) {
        if (!plainSort || index.size() <= sortColumns.size() ||
            !std::equal(sortColumns.begin(), sortColumns.end(), index.begin())) {
            continue;
        }
        for (std::size_t i = sortColumns.size(); i < index.size(); ++i) windowColumns += ", t0." + quoteIdentifier(index[i]);
        break;
    }
    std::string distinctColumns;
    for (const auto& key : distinct) {
        std::string expression = qc.keyPathValue(key, *schema, "t0");
        if (!qc.error.empty()) {
            error = "Cannot make distinct on '" + key + "': " + qc.error;
            return false;
        }
        distinctColumns += ", " + expression;
    }
    std::string where;
    for (const auto& c : conditions) where += (where.empty() ? "" : " AND ") + c;
    fromWhere = from + " WHERE " + (where.empty() ? std::string("1") : where);
    selectSql = "SELECT t0._id" + distinctColumns + " " + fromWhere + " ORDER BY " + order + baseOrder;
    countSql = "SELECT count(*) " + fromWhere;
    // The order ends in a unique key, so its reverse is the same order backwards, ties included.
    reversedSql.clear();
    if (distinct.empty()) {
        reversedSql = "SELECT t0._id " + fromWhere + " ORDER BY " + reversedOrder + baseOrder + " DESC LIMIT ";
    }
    // Every row of a set a per-row subquery picks (a condition on a collection): walking the
    // sort's index, SQLite seeks each row and its elements in the index's order, all over the
    // file; scanning the table in its own order and sorting what it keeps is several times
    // faster on a large catalogue. A unary + keeps the sort off the indexes (a column keeps its
    // collation); first rows (LIMIT) still walk them.
    wholeSql = selectSql;
    if (!wholeOrder.empty() && where.find("EXISTS (") != std::string::npos) {
        wholeSql = "SELECT t0._id" + distinctColumns + " " + fromWhere + " ORDER BY " + wholeOrder + baseOrder;
    }
    if (source == Source::list && predicates.empty() && sort.empty() && distinct.empty()) {
        // A whole list in its own order is its rows alone, read from the list's index: joined
        // to the records, each element costs a seek into the type's table. A list holds no row
        // that is gone (deleting a record takes it out of every list), as the list reads itself.
        const Property& p = ownerSchema->properties()[static_cast<std::size_t>(ownerProperty)];
        const std::string listOnly = "FROM " + listTableName(*ownerSchema, p) + " l0 WHERE l0.owner = ?1";
        selectSql = "SELECT l0.value " + listOnly + " ORDER BY l0.pos";
        wholeSql = selectSql;
        countSql = "SELECT count(*) " + listOnly;
        reversedSql = "SELECT l0.value " + listOnly + " ORDER BY l0.pos DESC LIMIT ";
    }
    windowSql.clear();
    matchSql.clear();
    orderSql.clear();
    matchedOrderSql.clear();
    matchedOrderColumn.clear();
    matchedLoaded = false;
    // One text search alone: its lookup is read once and the rows are ordered from it, where
    // the condition would look the word up again for the first rows and again for the rest.
    if (source == Source::table && distinct.empty() && conditions.size() == 1 && qc.searchMatches.size() == 1 &&
        binds.size() == 1) {
        std::string lone = conditions.front();
        while (lone != qc.searchMatches.front().first && lone.size() > 2 && lone.front() == '(' && lone.back() == ')') {
            lone = lone.substr(1, lone.size() - 2);
        }
        if (lone == qc.searchMatches.front().first) {
            const std::string table = d.table(*schema).table;
            matchSql = qc.searchMatches.front().second;
            matchedOrderSql = "SELECT t0._id FROM json_each(?1) j JOIN " + table + " t0 ON t0._id = j.value ORDER BY " +
                              order + baseOrder;
            if (plainSort) orderSql = "SELECT t0._id FROM " + table + " t0 ORDER BY " + order + baseOrder + " LIMIT ";
            if (plainSort && sortColumns.size() == 1) {
                matchedOrderColumn = sortColumns.front();
                matchedOrderAscending = sort.front().ascending;
            }
        }
    }
    if (plainSort && searches && distinct.empty() && matchSql.empty()) {
        // The first rows of a text search in its order, looked for among the type's first rows in
        // that order alone (read along an index of the sort): SQLite refuses it when the
        // conditions need more of the row than the window's columns, and the full order is read.
        // Prepared only when the first rows are read alone.
        const std::string table = d.table(*schema).table;
        windowSql = "SELECT t0._id FROM (SELECT t0._id" + windowColumns + " FROM " + table + " t0 ORDER BY " + order +
                    baseOrder + " LIMIT " + std::to_string(kWindowRows) + ") t0 WHERE " + where + " LIMIT ";
    }
    walkSql.clear();
    walkEdgeSql.clear();
    walkSpanSql.clear();
    if (source == Source::list && distinct.empty() && !searches && sort.size() == 1 && sortColumns.size() == 1 &&
        !sort.front().ascending) {
        // Joined from the list, the first rows of a long list cost a seek per element and a sort
        // of them all; walked from the top of the column's index they cost a few seeks per row
        // passed. Descending only: a column without a value sorts last there, below any bound.
        const Property& list = ownerSchema->properties()[static_cast<std::size_t>(ownerProperty)];
        const Property* key = schema->property(sortColumns.front());
        const bool numeric = key && !key->optional &&
                             (key->type == PropertyType::integer || key->type == PropertyType::floating ||
                              key->type == PropertyType::doubleValue);
        const bool leadsAnIndex =
            key && (key->indexed || std::any_of(schema->compositeIndexes().begin(), schema->compositeIndexes().end(),
                                                [&](const auto& index) { return index.front() == key->name; }));
        if (list.type == PropertyType::linkList && numeric && leadsAnIndex) {
            const std::string table = d.table(*schema).table;
            const std::string listTable = listTableName(*ownerSchema, list);
            const std::string column = "t0." + quoteIdentifier(key->name);
            // The element compared without affinity, as the list stores it, so its index serves.
            walkSql = "SELECT t0._id FROM " + table + " t0 CROSS JOIN " + listTable + " l0 INDEXED BY " +
                      quoteIdentifier(listElementIndexName(*ownerSchema, list)) +
                      " ON l0.value = +t0._id WHERE " + where + " AND " + column + " > ?" +
                      std::to_string(binds.size() + 1) + " ORDER BY " + order + baseOrder + " LIMIT ";
            walkEdgeSql = "SELECT " + column + " FROM " + table + " t0 ORDER BY " + column + " DESC LIMIT 1 OFFSET ?1";
            walkSpanSql = "SELECT (SELECT max(pos) FROM " + listTable + " WHERE owner = ?1) - (SELECT min(pos) FROM " +
                          listTable + " WHERE owner = ?1) + 1, (SELECT max(_id) FROM " + table + ")";
        }
    }
    // SQLite may still refuse a query that compiled (too deep, too many terms): such a result is
    // empty with the error, like one whose predicate failed. The statement stays in the
    // connection's cache for the first read. A lone text search reads its rows through its
    // lookup alone, which is what SQLite could refuse of it: only the lookup is prepared (a fresh
    // connection's first search spent a tenth of a millisecond on a statement it never ran).
    try {
        db->impl().connection.prepare(matchSql.empty() ? selectSql : matchSql);
    } catch (const Error& e) {
        error = e.what();
        return false;
    }
    return true;
}

namespace {
// A comparable key of one result column (type tag and bytes).
std::string columnKey(sqlite3_stmt* s, int column) {
    int type = sqlite3_column_type(s, column);
    std::string key(1, static_cast<char>('0' + type));
    if (type == SQLITE_INTEGER) {
        key += std::to_string(sqlite3_column_int64(s, column));
    } else if (type == SQLITE_FLOAT) {
        double v = sqlite3_column_double(s, column);
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (type != SQLITE_NULL) {
        auto p = static_cast<const char*>(sqlite3_column_blob(s, column));
        key.append(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
    }
    return key;
}
}  // namespace

void ResultsState::prepareRead() const {
    DatabaseImpl& d = db->impl();
    if (searches && d.inWrite) d.indexPendingSearches();
}

bool ResultsState::idsCurrent() const { return idsLoaded && db && version == db->impl().version; }

const std::vector<std::int64_t>& ResultsState::matchedRows() const {
    DatabaseImpl& d = db->impl();
    if (matchedLoaded && matchedVersion == d.version) return matched;
    matched.clear();
    matchedLoaded = false;
    matchedFileChanges = fileChangeCount(*db);
    Stmt s = d.connection.prepare(matchSql);
    for (std::size_t i = 0; i < binds.size(); ++i) s.bind(static_cast<int>(i + 1), binds[i]);
    while (s.step()) matched.push_back(s.int64(0));
    matchedLoaded = true;
    matchedVersion = d.version;
    return matched;
}

std::vector<std::int64_t> ResultsState::orderedMatches() const {
    const auto& rows = matchedRows();
    std::vector<std::int64_t> ordered;
    if (rows.empty()) return ordered;
    // From the column's packed order where the file keeps one: no matched record is read.
    if (!matchedOrderColumn.empty()) {
        if (auto packed = rowsInPackedOrder(*db, schema->className(), matchedOrderColumn, matchedOrderAscending, rows)) {
            return std::move(*packed);
        }
    }
    std::string json = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) json += ',';
        json += std::to_string(rows[i]);
    }
    json += ']';
    Stmt s = db->impl().connection.prepare(matchedOrderSql);
    s.bindText(1, json);
    ordered.reserve(rows.size());
    while (s.step()) ordered.push_back(s.int64(0));
    return ordered;
}

const std::vector<std::int64_t>& ResultsState::rowIds() const {
    if (idsCurrent()) return ids;
    ids.clear();
    if (!compile()) return ids;
    DatabaseImpl& d = db->impl();
    d.assertOwner();
    prepareRead();
    if (!matchSql.empty()) {
        auto ordered = orderedMatches();
        ids = std::move(ordered);
        idsFileChanges = matchedFileChanges;
        idsLoaded = true;
        version = d.version;
        d.wholeReadAtChanges = idsFileChanges;
        return ids;
    }
    // Read before the rows: a commit landing meanwhile makes the ids look older, never newer.
    idsFileChanges = fileChangeCount(*db);
    std::optional<Stmt> prepared;
    try {
        prepared.emplace(d.connection.prepare(wholeSql));
    } catch (const Error& e) {
        error = e.what();
        return ids;
    }
    Stmt& s = *prepared;
    for (std::size_t i = 0; i < binds.size(); ++i) s.bind(static_cast<int>(i + 1), binds[i]);
    std::set<std::string> seen;
    const int keys = static_cast<int>(distinct.size());
    while (s.step()) {
        if (keys > 0) {
            std::string key;
            for (int k = 1; k <= keys; ++k) {
                std::string part = columnKey(s.handle(), k);
                key += std::to_string(part.size()) + ":" + part;
            }
            if (!seen.insert(std::move(key)).second) continue;
        }
        ids.push_back(s.int64(0));
    }
    idsLoaded = true;
    version = d.version;
    d.wholeReadAtChanges = idsFileChanges;
    return ids;
}

std::size_t ResultsState::size() const {
    // Distinct rows are told apart in memory, so they are counted by reading them.
    if (idsCurrent() || !db || !distinct.empty()) return rowIds().size();
    DatabaseImpl& d = db->impl();
    if (counted && countedVersion == d.version) return *counted;
    if (!compile()) return 0;
    d.assertOwner();
    // Outside a write, an equal query counted at this version and commit count has this count.
    const std::uint64_t changes = fileChangeCount(*db);
    if (!d.inWrite) {
        const auto known = d.knownCounts.find(countSql);
        if (known != d.knownCounts.end() && known->second.version == d.version &&
            known->second.fileChanges == changes && known->second.binds == binds) {
            counted = known->second.count;
            countedVersion = d.version;
            countedFileChanges = changes;
            return *counted;
        }
        if (const auto shared = sharedCount(d.path + '\n' + countSql, binds, changes)) {
            counted = *shared;
            countedVersion = d.version;
            countedFileChanges = changes;
            d.knownCounts[countSql] = DatabaseImpl::KnownCount{binds, *counted, d.version, changes};
            return *counted;
        }
    }
    // A sorted set that a per-row subquery picks (a condition on a collection) costs a scan of
    // the type's rows with the subquery for each, counted or read: read whole in its order, its
    // ids answer the count and the first rows, where the count and then the first rows each
    // paid for the scan.
    if (wholeSql != selectSql && source == Source::table) {
        const std::size_t read = rowIds().size();
        if (!error.empty()) return 0;
        if (!d.inWrite) {
            d.knownCounts[countSql] = DatabaseImpl::KnownCount{binds, read, d.version, changes};
            shareCount(d.path + '\n' + countSql, binds, read, changes);
        }
        return read;
    }
    try {
        prepareRead();
        Stmt s = d.connection.prepare(countSql);
        for (std::size_t i = 0; i < binds.size(); ++i) s.bind(static_cast<int>(i + 1), binds[i]);
        s.step();
        counted = static_cast<std::size_t>(s.int64(0));
    } catch (const Error& e) {
        error = e.what();
        return 0;
    }
    countedVersion = d.version;
    countedFileChanges.reset();
    if (!d.inWrite) {
        d.knownCounts[countSql] = DatabaseImpl::KnownCount{binds, *counted, d.version, changes};
        countedFileChanges = changes;
        shareCount(d.path + '\n' + countSql, binds, *counted, changes);
    }
    return *counted;
}

std::size_t ResultsState::firstRows() const { return std::max(kFirstRows, firstRowsWanted); }

bool ResultsState::walkFirstRows(std::size_t wanted) const {
    DatabaseImpl& d = db->impl();
    firstIds.clear();
    try {
        Stmt span = d.connection.prepare(walkSpanSql);
        span.bind(1, binds.front());
        if (!span.step() || span.isNull(0) || span.isNull(1)) return false;
        const auto listLength = span.int64(0);
        const auto lastRow = span.int64(1);
        if (listLength <= 0 || lastRow <= 0) return false;
        // Passing a row of the walk costs several seeks where joining from the list costs one
        // per element: the walk passes at most a share of the list's length (it stops at the
        // wanted rows, which a filter few rows meet may leave it short of), and is not taken
        // unless that is twice the rows it takes to meet the wanted ones when every row of the
        // list does (the list holds about one row in lastRow / listLength of the type).
        const std::int64_t walk = listLength / kWalkShare;
        const double needed = static_cast<double>(wanted) * static_cast<double>(lastRow) / static_cast<double>(listLength);
        if (static_cast<double>(walk) < 2 * needed) return false;
        Stmt edge = d.connection.prepare(walkEdgeSql);
        edge.bindInt(1, walk - 1);
        if (!edge.step() || edge.isNull(0)) return false;
        const Value bound = edge.stored(0);
        std::optional<Stmt> rows;
        try {
            rows.emplace(d.connection.prepare(walkSql + std::to_string(wanted)));
        } catch (const Error&) {
            walkSql.clear();  // SQLite refused the walk (a file without the list's element index)
            return false;
        }
        for (std::size_t i = 0; i < binds.size(); ++i) rows->bind(static_cast<int>(i + 1), binds[i]);
        rows->bind(static_cast<int>(binds.size() + 1), bound);
        while (rows->step()) firstIds.push_back(rows->int64(0));
    } catch (const Error&) {
        firstIds.clear();
        return false;
    }
    // Above the bound every row of the order is walked; when they hold fewer than the wanted
    // ones, the rest lie below it and the list is read whole.
    if (firstIds.size() < wanted) {
        firstIds.clear();
        return false;
    }
    return true;
}

std::optional<std::int64_t> ResultsState::idAt(std::size_t index) const {
    const std::size_t wanted = firstRows();
    if (!idsCurrent() && db && distinct.empty() && index < wanted && compile()) {
        DatabaseImpl& d = db->impl();
        d.assertOwner();
        if (!firstIdsLoaded || firstIdsVersion != d.version) {
            firstIds.clear();
            const std::uint64_t changes = fileChangeCount(*db);
            try {
                prepareRead();
                const auto read = [&](const std::string& sql) {
                    firstIds.clear();
                    Stmt s = d.connection.prepare(sql + std::to_string(wanted));
                    for (std::size_t i = 0; i < binds.size(); ++i) s.bind(static_cast<int>(i + 1), binds[i]);
                    while (s.step()) firstIds.push_back(s.int64(0));
                };
                if (!matchSql.empty()) {
                    // Along the sort's order, the first rows that match; when the window holds
                    // too few, or the sort's packed order orders the set with no record read (the
                    // connection holds the whole order, or reads it for a set this large, as the
                    // whole set's read would next), the matches are ordered whole: the walk
                    // would only come before that read.
                    const auto& rows = matchedRows();
                    const bool orderedWhole =
                        !matchedOrderColumn.empty() &&
                        ordersFromWholePackedOrder(*db, schema->className(), matchedOrderColumn, matchedOrderAscending,
                                                   rows.size());
                    if (!orderedWhole && !orderSql.empty() && rows.size() >= wanted) {
                        std::vector<bool> isMatch(static_cast<std::size_t>(*std::max_element(rows.begin(), rows.end())) + 1);
                        for (const auto row : rows) {
                            if (row >= 0) isMatch[static_cast<std::size_t>(row)] = true;
                        }
                        Stmt walk = d.connection.prepare(orderSql + std::to_string(kWindowRows));
                        while (firstIds.size() < wanted && walk.step()) {
                            const auto row = walk.int64(0);
                            if (row >= 0 && static_cast<std::size_t>(row) < isMatch.size() &&
                                isMatch[static_cast<std::size_t>(row)]) {
                                firstIds.push_back(row);
                            }
                        }
                    }
                    if (firstIds.size() < wanted) {
                        firstIds.clear();
                        ids = orderedMatches();
                        firstIdsLoaded = false;
                        idsLoaded = true;
                        version = d.version;
                        idsFileChanges = matchedFileChanges;
                        d.wholeReadAtChanges = idsFileChanges;
                        return index < ids.size() ? std::optional(ids[index]) : std::nullopt;
                    }
                }
                // Found in the window, they are the first rows: every row past it comes later.
                if (matchSql.empty() && !windowSql.empty()) {
                    try {
                        read(windowSql);
                    } catch (const Error&) {
                        windowSql.clear();  // the conditions need more than the window's columns
                    }
                }
                const bool walked = matchSql.empty() && !walkSql.empty() && walkFirstRows(wanted);
                if (!walked && matchSql.empty() && (windowSql.empty() || firstIds.size() < wanted)) {
                    read(selectSql + " LIMIT ");
                }
            } catch (const Error& e) {
                error = e.what();
                firstIds.clear();
            }
            firstIdsLoaded = true;
            firstIdsVersion = d.version;
            firstIdsFileChanges.reset();
            if (!d.inWrite) firstIdsFileChanges = changes;
            if (firstIds.size() < wanted && error.empty()) {
                // Fewer than asked for: these are all the rows.
                ids = std::move(firstIds);
                firstIds.clear();
                firstIdsLoaded = false;
                idsLoaded = true;
                version = d.version;
                idsFileChanges = changes;
                return index < ids.size() ? std::optional(ids[index]) : std::nullopt;
            }
        }
        if (index < firstIds.size()) return firstIds[index];
    }
    const auto& all = rowIds();
    return index < all.size() ? std::optional(all[index]) : std::nullopt;
}

Object ResultsState::objectAt(std::size_t index, std::int64_t id) const {
    DatabaseImpl& d = db->impl();
    Object object = d.objectFor(*schema, id);
    // Inside a write, rows change under the page: each record loads alone, from what is written.
    if (d.inWrite) return object;
    if (pageVersion != d.version || index < pageStart || index >= pageEnd) {
        page.clear();
        pageStart = index;
        pageVersion = d.version;
        // A page of the first rows ends with them, so reading it needs no id past them.
        const std::size_t most =
            !idsCurrent() && distinct.empty() && index < firstRows() ? std::min(kPageRows, firstRows() - index) : kPageRows;
        std::vector<std::int64_t> rows{id};
        while (rows.size() < most) {
            const auto next = idAt(index + rows.size());
            if (!next) break;
            rows.push_back(*next);
        }
        pageEnd = index + rows.size();
        // A row alone loads as any record does.
        if (rows.size() > 1) {
            const TableInfo& info = d.table(*schema);
            try {
                Stmt s = d.connection.prepare(info.selectPage);
                // The slots past the last row stay NULL, which no row id equals.
                for (std::size_t k = 0; k < rows.size(); ++k) s.bindInt(static_cast<int>(k + 1), rows[k]);
                const auto& props = schema->properties();
                while (s.step()) {
                    std::vector<Value> columns;
                    columns.reserve(info.columns.size());
                    for (std::size_t c = 0; c < info.columns.size(); ++c) {
                        columns.push_back(
                            s.column(static_cast<int>(c + 1), props[static_cast<std::size_t>(info.columns[c])].type));
                    }
                    page.emplace(s.int64(0), std::move(columns));
                }
                countRecordsRead(page.size());
            } catch (const Error&) {
                page.clear();  // the rows load one at a time instead
            }
        }
    }
    // A row gone since its id was read is not in the page: it loads (and is found gone) alone.
    if (auto it = page.find(id); it != page.end()) d.takeRow(*object.state(), it->second);
    return object;
}

}  // namespace detail

namespace {
const std::string& noError() {
    static const std::string empty;
    return empty;
}
}  // namespace

std::size_t ResultsCore::count() const {
    // Counting loads no record and, until every id is read, reads none: SQLite counts.
    return state_ ? state_->size() : 0;
}

void ResultsCore::loadAll() const {
    if (state_) state_->rowIds();
}

Object ResultsCore::at(std::size_t index) const {
    if (!state_) throw std::out_of_range("Index out of bounds of an empty result");
    const auto id = state_->idAt(index);
    if (!id) {
        throw std::out_of_range("Index " + std::to_string(index) + " is out of bounds (count " +
                                std::to_string(state_->size()) + ")");
    }
    return state_->objectAt(index, *id);
}

Object ResultsCore::first() const {
    if (!state_) return Object();
    const auto id = state_->idAt(0);
    return id ? state_->db->impl().objectFor(*state_->schema, *id) : Object();
}

Object ResultsCore::last() const {
    if (!state_) return Object();
    const auto& ids = state_->rowIds();
    return ids.empty() ? Object() : at(ids.size() - 1);
}

std::optional<std::size_t> ResultsCore::indexOf(const Object& object) const {
    if (!state_ || object.isNull() || !object.isManaged() || object.database() != state_->db.get()) return std::nullopt;
    const auto& ids = state_->rowIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == object.state()->rowId) return i;
    }
    return std::nullopt;
}

ResultsCore ResultsCore::filter(const Predicate& predicate) const {
    if (!state_) return *this;
    auto s = state_->derive();
    s->predicates.push_back(predicate);
    return ResultsCore(std::move(s));
}

ResultsCore ResultsCore::sorted(std::vector<SortDescriptor> keys) const {
    if (!state_) return *this;
    auto s = state_->derive();
    s->sort = std::move(keys);
    return ResultsCore(std::move(s));
}

ResultsCore ResultsCore::distinct(std::vector<std::string> keyPaths) const {
    if (!state_) return *this;
    auto s = state_->derive();
    s->distinct = std::move(keyPaths);
    return ResultsCore(std::move(s));
}

namespace {

// Runs `SELECT <aggregate> ...` over the result; nullopt when the result is invalid.
std::optional<Value> aggregate(const ResultsState& s, std::string_view property, const char* function, bool allowText) {
    if (!s.compile()) return std::nullopt;
    const Property* p = s.schema->property(property);
    if (!p || !p->isScalar() || p->type == PropertyType::data || p->type == PropertyType::boolean ||
        (!allowText && p->type == PropertyType::string)) {
        throw Error("Cannot aggregate property '" + std::string(property) + "' of type '" + s.schema->className() +
                    "'");
    }
    DatabaseImpl& d = s.db->impl();
    d.assertOwner();
    s.prepareRead();
    const std::string column = "t0." + quoteIdentifier(p->name);
    std::string sql;
    std::vector<Value> binds;
    if (s.distinct.empty()) {
        sql = std::string("SELECT ") + function + "(" + column + ") " + s.fromWhere;
        binds = s.binds;
    } else {
        Json ids = s.rowIds();
        sql = std::string("SELECT ") + function + "(" + column + ") FROM " + d.table(*s.schema).table +
              " t0 WHERE t0._id IN (SELECT value FROM json_each(?1))";
        binds.push_back(Value(ids.dump()));
    }
    Stmt q = d.connection.prepare(sql);
    for (std::size_t i = 0; i < binds.size(); ++i) q.bind(static_cast<int>(i + 1), binds[i]);
    q.step();
    if (q.isNull(0)) return Value();
    if (std::string_view(function) == "avg") return Value(q.real(0));
    if (std::string_view(function) == "sum") {
        return p->type == PropertyType::integer ? Value(q.int64(0)) : Value(q.real(0));
    }
    return q.column(0, p->type);
}

}  // namespace

std::optional<Value> ResultsCore::min(std::string_view property) const {
    if (!state_) return std::nullopt;
    auto v = aggregate(*state_, property, "min", true);
    if (!v || v->isNull()) return std::nullopt;
    return v;
}

std::optional<Value> ResultsCore::max(std::string_view property) const {
    if (!state_) return std::nullopt;
    auto v = aggregate(*state_, property, "max", true);
    if (!v || v->isNull()) return std::nullopt;
    return v;
}

Value ResultsCore::sum(std::string_view property) const {
    if (!state_) return Value(std::int64_t{0});
    auto v = aggregate(*state_, property, "sum", false);
    if (!v || v->isNull()) {
        const Property* p = state_->schema ? state_->schema->property(property) : nullptr;
        return p && p->type == PropertyType::integer ? Value(std::int64_t{0}) : Value(0.0);
    }
    return *v;
}

std::optional<double> ResultsCore::average(std::string_view property) const {
    if (!state_) return std::nullopt;
    auto v = aggregate(*state_, property, "avg", false);
    if (!v || v->isNull()) return std::nullopt;
    return v->asDouble();
}

void ResultsCore::setValue(std::string_view property, const Value& value) const {
    if (!state_ || !state_->db) throw Error("The result has no database");
    DatabaseImpl& d = state_->db->impl();
    d.requireWrite();
    const Property* p = state_->schema->property(property);
    if (!p || !p->isScalar()) {
        throw Error("Property '" + std::string(property) + "' not found or not a scalar in '" +
                    state_->schema->className() + "'");
    }
    if (p->primaryKey) throw Error("Primary keys cannot be set in bulk");
    coerce(*p, value, *state_->schema);  // refused before the rows are read
    // Every record is written, as one by one: its observers hear of it even when it held the value.
    setValueOfRows(*state_->db, state_->schema->className(), state_->rowIds(), property, value, false);
}

void ResultsCore::deleteAll() const {
    if (!state_ || !state_->db) return;
    DatabaseImpl& d = state_->db->impl();
    d.requireWrite();
    std::vector<std::int64_t> ids = state_->rowIds();
    for (auto id : ids) d.removeRow(*state_->schema, id);
}

NotificationToken ResultsCore::observe(
    std::function<void(const ResultsCore&, const CollectionChange&)> callback) const {
    if (!state_ || !state_->db) return NotificationToken();
    auto r = std::make_shared<Registration>();
    r->kind = Registration::Kind::results;
    r->results = *this;
    r->resultsCallback = std::move(callback);
    return state_->db->impl().addRegistration(std::move(r));
}

const std::string& ResultsCore::error() const {
    if (!state_) return noError();
    state_->compile();
    return state_->error;
}

const ObjectSchema* ResultsCore::objectSchema() const { return state_ ? state_->schema : nullptr; }
Database* ResultsCore::database() const { return state_ ? state_->db.get() : nullptr; }

bool ResultsCore::isFilteredType() const {
    return state_ && state_->source == detail::ResultsState::Source::table && state_->distinct.empty();
}

}  // namespace kartova::db
