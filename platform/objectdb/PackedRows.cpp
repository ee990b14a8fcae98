#include "objectdb/PackedRows.hpp"

#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::db {

using detail::DatabaseImpl;
using detail::Stmt;
using detail::listTableName;
using detail::packedRowsChangeCount;
using detail::quoteIdentifier;

namespace {

// Rows per chunk: 256, so a shelf's rows spread over a catalogue cost one read per 256 rows, and
// a write to one row packs 256 again.
constexpr int kChunkBits = 8;
constexpr std::int64_t kChunkRows = std::int64_t(1) << kChunkBits;
// Stale chunks packed per call of the packing function: one read of each table per run.
constexpr std::int64_t kChunksPerPack = 64;
// A chunk: (kChunkRows + 1) little-endian 32-bit offsets into it, row i's bytes between the i-th
// and the next; then the bytes.
constexpr std::size_t kHeaderBytes = (kChunkRows + 1) * 4;

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::shared_ptr<const PackedRows>>& registry() {
    static std::vector<std::shared_ptr<const PackedRows>> r;
    return r;
}

std::vector<std::shared_ptr<const PackedRows>> registered() {
    std::lock_guard lock(registryMutex());
    return registry();
}

std::shared_ptr<const PackedRows> registeredNamed(std::string_view name) {
    for (auto& rows : registered()) {
        if (rows->name == name) return rows;
    }
    return nullptr;
}

std::uint32_t offsetAt(std::string_view chunk, std::size_t slot) {
    std::uint32_t v = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(chunk.data()) + slot * 4;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void putOffset(std::string& chunk, std::size_t slot, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) chunk[slot * 4 + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

struct Layout {
    const ObjectSchema* schema = nullptr;
    std::string table;  // the packed chunks, quoted
    std::string stale;  // the chunks to pack again, quoted
    std::string triggerPrefix;
    std::string columnsTrigger;  // the one that notes a change of the rows' own columns (if any)
    // Name and body of every trigger.
    std::vector<std::pair<std::string, std::string>> triggers;
};

const Property& listProperty(const ObjectSchema& schema, const std::string& name) {
    const Property* p = schema.property(name);
    if (!p || p->type != PropertyType::linkList) {
        throw Error("'" + name + "' is not a list of records of " + schema.className());
    }
    return *p;
}

// What the file holds for the rows, or no schema when it lacks the type.
Layout layoutOf(DatabaseImpl& d, const PackedRows& rows) {
    Layout layout;
    layout.schema = d.schemaFor(rows.className);
    if (!layout.schema || layout.schema->className() != rows.className) {
        layout.schema = nullptr;
        return layout;
    }
    const ObjectSchema& schema = *layout.schema;
    layout.table = quoteIdentifier(rows.name);
    layout.stale = quoteIdentifier(rows.name + ".stale");
    layout.triggerPrefix = rows.name + ".";
    const std::string bits = std::to_string(kChunkBits);
    // The notes skip chunks already noted themselves: an "OR IGNORE" alone would be overridden by
    // the conflict policy of the statement that fires the trigger (an upsert, an "OR REPLACE"),
    // and a second row of one chunk would then abort that statement. They say "OR IGNORE" all the
    // same: a note that may abort makes SQLite keep a statement journal for every plain write
    // that fires it, which copies each page the write touches (a delta's row: the table's page
    // and its indexes') into a temporary file.
    const auto note = [&](const std::string& row) {
        const std::string chunk = "(" + row + " >> " + bits + ")";
        return "INSERT OR IGNORE INTO " + layout.stale + " (chunk) SELECT " + chunk + " WHERE NOT EXISTS (SELECT 1 FROM " +
               layout.stale + " WHERE chunk = " + chunk + ");";
    };
    // A trigger of one note asks in its WHEN whether the chunk is noted already, so the rows of a
    // chunk after its first run no trigger program (a large update writes many of each chunk).
    const auto unnoted = [&](const std::string& row) {
        const std::string chunk = "(" + row + " >> " + bits + ")";
        return "NOT EXISTS (SELECT 1 FROM " + layout.stale + " WHERE chunk = " + chunk + ")";
    };
    const auto noteUnnoted = [&](const std::string& row) {
        return "BEGIN INSERT OR IGNORE INTO " + layout.stale + " (chunk) VALUES (" + row + " >> " + bits + "); END";
    };
    const auto add = [&](const std::string& what, const std::string& body) {
        layout.triggers.emplace_back(rows.name + "." + what, body);
    };
    const std::string table = d.table(schema).table;
    add("insert", "AFTER INSERT ON " + table + " WHEN " + unnoted("new._id") + " " + noteUnnoted("new._id"));
    add("delete", "AFTER DELETE ON " + table + " WHEN " + unnoted("old._id") + " " + noteUnnoted("old._id"));
    if (!rows.columns.empty()) {
        std::string columns;
        std::string changed;
        for (const auto& name : rows.columns) {
            const Property* p = schema.property(name);
            if (!p || !p->isColumn()) throw Error("'" + name + "' is not a column of " + schema.className());
            columns += (columns.empty() ? "" : ", ") + quoteIdentifier(name);
            changed += (changed.empty() ? "" : " OR ") + ("old." + quoteIdentifier(name) + " IS NOT new." + quoteIdentifier(name));
        }
        layout.columnsTrigger = rows.name + ".update";
        add("update", "AFTER UPDATE OF " + columns + " ON " + table + " WHEN (" + changed + ") AND " + unnoted("new._id") +
                          " " + noteUnnoted("new._id"));
    }
    const auto listTriggers = [&](const std::string& list, const std::string& what,
                                  const std::function<std::string(const std::string&)>& noteOwner) {
        add(what + ".insert", "AFTER INSERT ON " + list + " BEGIN " + noteOwner("new.owner") + " END");
        add(what + ".delete", "AFTER DELETE ON " + list + " BEGIN " + noteOwner("old.owner") + " END");
        add(what + ".update", "AFTER UPDATE ON " + list + " BEGIN " + noteOwner("old.owner") + " " +
                                  noteOwner("new.owner") + " END");
    };
    for (const auto& name : rows.lists) {
        const std::string list = listTableName(schema, listProperty(schema, name));
        add(name + ".insert", "AFTER INSERT ON " + list + " WHEN " + unnoted("new.owner") + " " + noteUnnoted("new.owner"));
        add(name + ".delete", "AFTER DELETE ON " + list + " WHEN " + unnoted("old.owner") + " " + noteUnnoted("old.owner"));
        add(name + ".update", "AFTER UPDATE ON " + list + " BEGIN " + note("old.owner") + " " + note("new.owner") + " END");
    }
    for (const auto& [outerName, innerName] : rows.listedLists) {
        const Property& outer = listProperty(schema, outerName);
        const ObjectSchema& element = d.requireSchema(outer.targetClass);
        const std::string outerTable = listTableName(schema, outer);
        listTriggers(listTableName(element, listProperty(element, innerName)), outerName + "." + innerName,
                     [&](const std::string& listed) {
                         return "INSERT OR IGNORE INTO " + layout.stale + " (chunk) SELECT DISTINCT owner >> " + bits + " FROM " +
                                outerTable + " WHERE value = " + listed + " AND (owner >> " + bits +
                                ") NOT IN (SELECT chunk FROM " + layout.stale + ");";
                     });
    }
    return layout;
}

bool tableExists(DatabaseImpl& d, const std::string& bareName) {
    Stmt found = d.connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    found.bindText(1, bareName);
    return found.step();
}

std::string createTrigger(const std::string& name, const std::string& body) {
    return "CREATE TRIGGER " + quoteIdentifier(name) + " " + body;
}

// Whether the file holds the tables and every trigger as this build writes them: without a
// trigger, writes since may have left chunks stale unnoted; one of another body (an older
// build's) is made again, with every chunk packed again.
bool complete(DatabaseImpl& d, const PackedRows& rows, const Layout& layout) {
    if (!tableExists(d, rows.name) || !tableExists(d, rows.name + ".stale")) return false;
    Stmt stored = d.connection.prepare(
        "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, length(?1)) = ?1");
    stored.bindText(1, layout.triggerPrefix);
    std::size_t found = 0;
    while (stored.step()) {
        const std::string name = stored.text(0);
        const auto it = std::find_if(layout.triggers.begin(), layout.triggers.end(),
                                     [&](const auto& trigger) { return trigger.first == name; });
        if (it == layout.triggers.end() || stored.text(1) != createTrigger(it->first, it->second)) return false;
        ++found;
    }
    return found == layout.triggers.size();
}

// Makes the tables and triggers and notes every chunk stale.
void create(DatabaseImpl& d, const PackedRows& rows, const Layout& layout) {
    d.connection.exec("CREATE TABLE IF NOT EXISTS " + layout.table + " (chunk INTEGER PRIMARY KEY, data BLOB NOT NULL)");
    d.connection.exec("CREATE TABLE IF NOT EXISTS " + layout.stale + " (chunk INTEGER PRIMARY KEY)");
    // Every trigger of the prefix goes, those this build no longer makes included.
    std::vector<std::string> old;
    {
        Stmt stored = d.connection.prepare(
            "SELECT name FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, length(?1)) = ?1");
        stored.bindText(1, layout.triggerPrefix);
        while (stored.step()) old.push_back(stored.text(0));
    }
    for (const auto& name : old) d.connection.exec("DROP TRIGGER IF EXISTS " + quoteIdentifier(name));
    for (const auto& [name, body] : layout.triggers) {
        d.connection.exec("DROP TRIGGER IF EXISTS " + quoteIdentifier(name));
        d.connection.exec(createTrigger(name, body));
    }
    d.connection.exec("DELETE FROM " + layout.table);
    // Each chunk between the first row's and the last's that holds a row, found by one seek of
    // the table each: every row's chunk made distinct read the whole table and sorted its rows.
    const std::string table = d.table(*layout.schema).table;
    const std::string bits = std::to_string(kChunkBits);
    d.connection.exec("WITH RECURSIVE chunks(c) AS (SELECT min(_id) >> " + bits + " FROM " + table +
                      " UNION ALL SELECT c + 1 FROM chunks WHERE c < (SELECT max(_id) >> " + bits + " FROM " + table +
                      ")) INSERT OR IGNORE INTO " + layout.stale + " (chunk) SELECT c FROM chunks WHERE c IS NOT NULL AND "
                      "EXISTS (SELECT 1 FROM " + table + " WHERE _id >= (c << " + bits + ") AND _id < ((c + 1) << " + bits +
                      "))");
    (void)rows;
}

// Packs the stale chunks again (in the open write transaction); false when none was.
bool packStale(DatabaseImpl& d, const PackedRows& rows, const Layout& layout) {
    std::vector<std::int64_t> stale;
    {
        Stmt q = d.connection.prepare("SELECT chunk FROM " + layout.stale + " ORDER BY chunk");
        while (q.step()) stale.push_back(q.int64(0));
    }
    if (stale.empty()) return false;
    Stmt put = d.connection.prepare("INSERT OR REPLACE INTO " + layout.table + " (chunk, data) VALUES (?1, ?2)");
    Stmt drop = d.connection.prepare("DELETE FROM " + layout.table + " WHERE chunk = ?1");
    std::size_t at = 0;
    while (at < stale.size()) {
        // A run of neighbouring stale chunks, packed in one call.
        std::size_t end = at + 1;
        while (end < stale.size() && stale[end] < stale[at] + kChunksPerPack) ++end;
        const std::int64_t low = stale[at] << kChunkBits;
        const std::int64_t high = (stale[end - 1] + 1) << kChunkBits;
        const auto packed = rows.pack(d.self_, low, high);
        std::size_t next = 0;
        for (std::size_t i = at; i < end; ++i) {
            const std::int64_t first = stale[i] << kChunkBits;
            while (next < packed.size() && packed[next].first < first) ++next;
            std::string chunk(kHeaderBytes, '\0');
            bool any = false;
            for (std::int64_t slot = 0; slot < kChunkRows; ++slot) {
                putOffset(chunk, static_cast<std::size_t>(slot), static_cast<std::uint32_t>(chunk.size()));
                if (next < packed.size() && packed[next].first == first + slot) {
                    chunk += packed[next].second;
                    any = any || !packed[next].second.empty();
                    ++next;
                }
            }
            putOffset(chunk, kChunkRows, static_cast<std::uint32_t>(chunk.size()));
            if (any) {
                put.bindInt(1, stale[i]);
                sqlite3_bind_blob(put.handle(), 2, chunk.data(), static_cast<int>(chunk.size()), SQLITE_TRANSIENT);
                put.run();
                sqlite3_reset(put.handle());
            } else {
                drop.bindInt(1, stale[i]);
                drop.run();
                sqlite3_reset(drop.handle());
            }
        }
        at = end;
    }
    d.connection.exec("DELETE FROM " + layout.stale);
    return true;
}

bool anyStale(DatabaseImpl& d, const Layout& layout) {
    Stmt q = d.connection.prepare("SELECT EXISTS (SELECT 1 FROM " + layout.stale + ")");
    return q.step() && q.int64(0) != 0;
}

// The names of the packed orders (kept by keepPackedOrder), whose files also keep each row's
// rank in the whole order (see keepRanksCurrent).
std::vector<std::string>& orderNames() {
    static std::vector<std::string> names;
    return names;
}

bool isOrderNameLocked(const std::string& name) {
    const auto& names = orderNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isOrderName(const std::string& name) {
    std::lock_guard lock(registryMutex());
    return isOrderNameLocked(name);
}

void keepRanksCurrent(DatabaseImpl& d, const PackedRows& rows, bool changed);

std::string ranksName(const std::string& orderName) {
    // "<class>.<column>.order" -> "<class>.<column>.ranks", outside the order's trigger prefix.
    return orderName.substr(0, orderName.size() - std::string_view(".order").size()) + ".ranks";
}

// The trigger that clears an order's ranks whenever one of its chunks is noted stale.
std::pair<std::string, std::string> ranksClearTrigger(const std::string& orderName) {
    const std::string bare = ranksName(orderName);
    return {bare + ".clear", "AFTER INSERT ON " + quoteIdentifier(orderName + ".stale") + " BEGIN DELETE FROM " +
                                 quoteIdentifier(bare) + "; END"};
}

// The quoted identifiers of a list ("\"a\", \"b\""), unquoted; nullopt for any other text.
std::optional<std::vector<std::string>> unquotedList(std::string_view text) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!names.empty()) {
            if (text.substr(at, 2) != ", ") return std::nullopt;
            at += 2;
        }
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        std::string name;
        for (++at;; ++at) {
            if (at >= text.size()) return std::nullopt;
            if (text[at] != '"') {
                name += text[at];
            } else if (at + 1 < text.size() && text[at + 1] == '"') {
                name += '"';
                ++at;
            } else {
                ++at;
                break;
            }
        }
        names.push_back(std::move(name));
    }
    if (names.empty()) return std::nullopt;
    return names;
}

}  // namespace

void keepPackedRows(PackedRows rows) {
    auto kept = std::make_shared<const PackedRows>(std::move(rows));
    std::lock_guard lock(registryMutex());
    auto& r = registry();
    std::erase_if(r, [&](const auto& other) { return other->name == kept->name; });
    r.push_back(std::move(kept));
}

void forgetPackedRows(std::string_view name) {
    std::lock_guard lock(registryMutex());
    std::erase_if(registry(), [&](const auto& rows) { return rows->name == name; });
    std::erase(orderNames(), name);
}

namespace detail {

void keepPackedRowsCurrent(DatabaseImpl& d) {
    for (const auto& rows : registered()) {
        const Layout layout = layoutOf(d, *rows);
        if (!layout.schema) continue;
        bool changed = false;
        if (!complete(d, *rows, layout)) {
            create(d, *rows, layout);
            changed = true;
        }
        if (d.packedRowsLeftStale) {
            changed = changed || anyStale(d, layout);
        } else {
            changed = packStale(d, *rows, layout) || changed;
        }
        if (changed) d.packedRowsChanged.push_back(rows->name);
        if (isOrderName(rows->name)) keepRanksCurrent(d, *rows, changed);
    }
}

std::vector<TableTrigger> packedRowsTriggers(DatabaseImpl& d, const ObjectSchema& schema) {
    // Read from the file, not from the names this process keeps: a file keeps the tables and
    // triggers of packed rows no one here keeps (forgotten, or kept by another app's build),
    // and their triggers note stale chunks all the same. A trigger is known when it is what this
    // build makes for its name and the columns it watches.
    std::vector<std::pair<std::string, std::string>> stored;  // name, sql
    {
        Stmt q = d.connection.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1");
        q.bindText(1, schema.className());
        while (q.step()) stored.emplace_back(q.text(0), q.isNull(1) ? std::string() : q.text(1));
    }
    std::vector<std::string> names;  // of the packed rows, in the order their triggers come
    std::vector<std::vector<std::string>> watched;
    for (const auto& [name, sql] : stored) {
        const auto dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0) continue;
        const std::string_view what = std::string_view(name).substr(dot + 1);
        if (what != "insert" && what != "delete" && what != "update") continue;
        const std::string packed = name.substr(0, dot);
        if (packed == schema.className() + ".search") continue;
        auto known = std::find(names.begin(), names.end(), packed);
        if (known == names.end()) {
            names.push_back(packed);
            watched.emplace_back();
            known = names.end() - 1;
        }
        if (what != "update") continue;
        // "... AFTER UPDATE OF <quoted columns> ON <table> ...".
        const std::string of = "AFTER UPDATE OF ";
        const auto from = sql.find(of);
        const auto to = from == std::string::npos ? from : sql.find(" ON ", from);
        if (to == std::string::npos) continue;
        if (auto columns = unquotedList(std::string_view(sql).substr(from + of.size(), to - from - of.size()))) {
            watched[static_cast<std::size_t>(known - names.begin())] = std::move(*columns);
        }
    }
    std::vector<TableTrigger> triggers;
    for (std::size_t i = 0; i < names.size(); ++i) {
        PackedRows rows;
        rows.name = names[i];
        rows.className = schema.className();
        rows.columns = watched[i];
        Layout layout;
        try {
            layout = layoutOf(d, rows);
        } catch (const Error&) {
            continue;  // a watched column the type lacks: not a trigger this build made
        }
        if (!layout.schema) continue;
        // The triggers on the stale chunks' table run when a chunk is noted: an order's ranks
        // cleared, which the note then does itself. Any other makes the note's work unknown.
        std::vector<std::string> alsoOnNote;
        bool noteKnown = true;
        {
            Stmt q = d.connection.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1");
            q.bindText(1, rows.name + ".stale");
            while (q.step()) {
                const auto [clear, body] = ranksClearTrigger(rows.name);
                if (!rows.name.ends_with(".order") || q.text(0) != clear || q.isNull(1) || q.text(1) != createTrigger(clear, body)) {
                    noteKnown = false;
                    break;
                }
                alsoOnNote.push_back("DELETE FROM " + quoteIdentifier(ranksName(rows.name)));
            }
        }
        for (const auto& [name, body] : layout.triggers) {
            TableTrigger trigger{name, createTrigger(name, body)};
            if (name == layout.columnsTrigger) {
                if (!noteKnown) continue;
                trigger.note = TableTrigger::Note::staleChunk;
                trigger.columns = rows.columns;
                trigger.table = layout.stale;
                trigger.chunkBits = kChunkBits;
                trigger.alsoOnNote = alsoOnNote;
            }
            triggers.push_back(std::move(trigger));
        }
    }
    return triggers;
}

}  // namespace detail

void leavePackedRowsStale(Database& database) {
    auto& d = database.impl();
    d.requireWrite();
    d.packedRowsLeftStale = true;
}

bool packRowsNow(Database& database, std::string_view name) {
    const auto rows = registeredNamed(name);
    if (!rows) return false;
    auto& d = database.impl();
    d.assertOwner();
    if (!layoutOf(d, *rows).schema) return false;
    // Every commit makes them current.
    if (const auto error = database.write([] {})) throw Error(*error);
    return true;
}

namespace {

// Calls `chunkRead(chunk, bytes)` for each current chunk holding a wanted row (ascending, once
// each), in chunk order, the bytes valid during the call only; false when the file holds no
// current packed rows of that name.
bool forEachChunk(Database& database, std::string_view name, std::vector<std::int64_t> wanted,
                  const std::function<void(std::int64_t, std::string_view)>& chunkRead) {
    const auto registeredRows = registeredNamed(name);
    if (!registeredRows || wanted.empty()) return false;
    auto& d = database.impl();
    d.assertOwner();
    const Layout layout = layoutOf(d, *registeredRows);
    if (!layout.schema || !complete(d, *registeredRows, layout)) return false;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    // The chunks between the first and the last wanted, those of no wanted row skipped unread:
    // one statement over the table's order, chunks stale in the open transaction left out.
    Stmt q = d.connection.prepare("SELECT chunk, data FROM " + layout.table + " WHERE chunk >= ?1 AND chunk <= ?2 AND chunk NOT IN (SELECT chunk FROM " +
                                  layout.stale + ") ORDER BY chunk");
    q.bindInt(1, wanted.front());
    q.bindInt(2, wanted.back());
    std::size_t next = 0;
    while (q.step()) {
        const auto chunk = q.int64(0);
        while (next < wanted.size() && wanted[next] < chunk) ++next;
        if (next == wanted.size()) break;
        if (wanted[next] != chunk) continue;
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(q.handle(), 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(q.handle(), 1));
        if (!bytes || size < kHeaderBytes) continue;
        chunkRead(chunk, std::string_view(bytes, size));
    }
    return true;
}

// Row `row`'s bytes in its chunk's bytes; empty when it has none.
std::string_view rowIn(std::string_view chunk, std::int64_t row) {
    const auto slot = static_cast<std::size_t>(row & (kChunkRows - 1));
    const auto begin = offsetAt(chunk, slot);
    const auto end = offsetAt(chunk, slot + 1);
    if (begin < end && end <= chunk.size()) return chunk.substr(begin, end - begin);
    return {};
}

}  // namespace

PackedRowsRead readPackedRows(Database& database, std::string_view name, const std::vector<std::int64_t>& rows) {
    PackedRowsRead read;
    read.rows.resize(rows.size());
    std::vector<std::int64_t> wanted;
    wanted.reserve(rows.size() / 16 + 1);
    for (const auto row : rows) wanted.push_back(row >> kChunkBits);
    std::vector<std::int64_t> chunkNumbers;
    read.chunks.reserve(wanted.size());
    forEachChunk(database, name, std::move(wanted), [&](std::int64_t chunk, std::string_view bytes) {
        read.chunks.emplace_back(bytes);
        chunkNumbers.push_back(chunk);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto chunk = rows[i] >> kChunkBits;
        const auto at = std::lower_bound(chunkNumbers.begin(), chunkNumbers.end(), chunk);
        if (at == chunkNumbers.end() || *at != chunk) continue;
        read.rows[i] = rowIn(read.chunks[static_cast<std::size_t>(at - chunkNumbers.begin())], rows[i]);
    }
    return read;
}

void visitPackedRows(Database& database, std::string_view name, const std::vector<std::int64_t>& rows,
                     const std::function<void(std::size_t, std::string_view)>& visit) {
    if (rows.empty()) return;
    // The asked rows in row order, so each chunk's rows are met while it is read.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (!std::is_sorted(rows.begin(), rows.end())) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    }
    std::vector<std::int64_t> wanted;
    wanted.reserve(rows.size() / 16 + 1);
    for (const auto i : order) {
        const auto chunk = rows[i] >> kChunkBits;
        if (wanted.empty() || wanted.back() != chunk) wanted.push_back(chunk);
    }
    std::size_t next = 0;
    forEachChunk(database, name, std::move(wanted), [&](std::int64_t chunk, std::string_view bytes) {
        while (next < order.size() && (rows[order[next]] >> kChunkBits) < chunk) ++next;
        for (; next < order.size() && (rows[order[next]] >> kChunkBits) == chunk; ++next) {
            const auto row = rowIn(bytes, rows[order[next]]);
            if (!row.empty()) visit(order[next], row);
        }
    });
}

namespace {

std::string orderName(std::string_view className, std::string_view column) {
    return std::string(className) + "." + std::string(column) + ".order";
}

// One row's value of a packed order: null, an integer or a real (a text or bytes in a number
// column cannot be ordered from the packed bytes: the order is then read by SQL).
struct OrderKey {
    enum class Kind : char { null, integer, real, other } kind = Kind::null;
    std::int64_t integer = 0;
    double real = 0;
};

// A kind byte and the eight bytes of the number.
constexpr std::size_t kOrderKeyBytes = 1 + 8;

OrderKey orderKeyOf(const Stmt& q, int column) {
    OrderKey key;
    switch (sqlite3_column_type(q.handle(), column)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
            key.kind = OrderKey::Kind::integer;
            key.integer = q.int64(column);
            break;
        case SQLITE_FLOAT:
            key.kind = OrderKey::Kind::real;
            key.real = q.real(column);
            break;
        default: key.kind = OrderKey::Kind::other; break;
    }
    return key;
}

std::string packOrderKey(const OrderKey& key) {
    std::string bytes(kOrderKeyBytes, '\0');
    bytes[0] = static_cast<char>(key.kind);
    if (key.kind == OrderKey::Kind::integer) std::memcpy(bytes.data() + 1, &key.integer, 8);
    if (key.kind == OrderKey::Kind::real) std::memcpy(bytes.data() + 1, &key.real, 8);
    return bytes;
}

std::optional<OrderKey> unpackOrderKey(std::string_view bytes) {
    if (bytes.size() != kOrderKeyBytes) return std::nullopt;
    OrderKey key;
    key.kind = static_cast<OrderKey::Kind>(bytes[0]);
    switch (key.kind) {
        case OrderKey::Kind::null: return key;
        case OrderKey::Kind::integer: std::memcpy(&key.integer, bytes.data() + 1, 8); return key;
        case OrderKey::Kind::real: std::memcpy(&key.real, bytes.data() + 1, 8); return key;
        default: return std::nullopt;
    }
}

// As SQLite compares them: a null before every number, an integer and a real by their values
// (compared in a long double, which holds both exactly where it has a 64-bit mantissa).
int compareOrderKeys(const OrderKey& a, const OrderKey& b) {
    const bool aNull = a.kind == OrderKey::Kind::null;
    const bool bNull = b.kind == OrderKey::Kind::null;
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.kind == OrderKey::Kind::integer && b.kind == OrderKey::Kind::integer) {
        return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
    }
    if (a.kind == OrderKey::Kind::real && b.kind == OrderKey::Kind::real) {
        return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
    }
    const auto number = [](const OrderKey& k) {
        return k.kind == OrderKey::Kind::integer ? static_cast<long double>(k.integer) : static_cast<long double>(k.real);
    };
    const long double x = number(a);
    const long double y = number(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool isNumberColumn(const Property& property) {
    return property.type == PropertyType::integer || property.type == PropertyType::floating ||
           property.type == PropertyType::doubleValue;
}

}  // namespace

void keepPackedOrder(const std::string& className, const std::string& column) {
    PackedRows rows;
    rows.name = orderName(className, column);
    rows.className = className;
    rows.columns = {column};
    rows.pack = [className, column](Database& database, std::int64_t low, std::int64_t high) {
        auto& d = database.impl();
        const ObjectSchema& schema = d.requireSchema(className);
        Stmt q = d.connection.prepare("SELECT _id, " + quoteIdentifier(column) + " FROM " + d.table(schema).table +
                                      " WHERE _id >= ?1 AND _id < ?2 ORDER BY _id");
        q.bindInt(1, low);
        q.bindInt(2, high);
        std::vector<std::pair<std::int64_t, std::string>> packed;
        while (q.step()) packed.emplace_back(q.int64(0), packOrderKey(orderKeyOf(q, 1)));
        return packed;
    };
    const std::string name = rows.name;
    keepPackedRows(std::move(rows));
    std::lock_guard lock(registryMutex());
    if (!isOrderNameLocked(name)) orderNames().push_back(name);
}

namespace {

struct Keyed {
    OrderKey key;
    std::int64_t row;
};

// Fewer keys sort faster by comparison than the radix sort's passes over its digit counts.
constexpr std::size_t kRadixSortFrom = 4096;

// Sorts (key, row) pairs given in ascending row order by key, ties kept in row order: a stable
// radix sort of 11-bit digits (a digit's counts fit the core's first cache), every digit's counts
// taken in one pass and a digit every key shares skipped. A whole column's order (every row of a
// large type) sorts in a fraction of a comparison sort's time.
void sortKeysOfOrderedRows(std::vector<std::pair<std::uint64_t, std::int64_t>>& numbers) {
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t(1) << kDigitBits;
    constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;
    std::vector<std::size_t> counts(kDigits * kPasses);
    for (const auto& n : numbers) {
        for (int pass = 0; pass < kPasses; ++pass) {
            ++counts[static_cast<std::size_t>(pass) * kDigits + ((n.first >> (pass * kDigitBits)) & (kDigits - 1))];
        }
    }
    std::vector<std::pair<std::uint64_t, std::int64_t>> other;
    for (int pass = 0; pass < kPasses; ++pass) {
        const int shift = pass * kDigitBits;
        std::size_t* digit = counts.data() + static_cast<std::size_t>(pass) * kDigits;
        if (digit[(numbers.front().first >> shift) & (kDigits - 1)] == numbers.size()) continue;
        std::size_t at = 0;
        for (std::size_t d = 0; d < kDigits; ++d) {
            const std::size_t here = digit[d];
            digit[d] = at;
            at += here;
        }
        other.resize(numbers.size());
        for (const auto& n : numbers) other[digit[(n.first >> shift) & (kDigits - 1)]++] = n;
        numbers.swap(other);
    }
}

// A number's key as an unsigned number in the order's direction: unsigned order is then the
// numbers' order (a real's or an integer's, never mixed).
std::uint64_t sortableKey(const OrderKey& key, bool ascending) {
    std::uint64_t bits = 0;
    if (key.kind == OrderKey::Kind::real) {
        const double real = key.real == 0 ? 0.0 : key.real;  // -0 equals 0
        std::memcpy(&bits, &real, sizeof bits);
        bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t(1) << 63);
    } else {
        bits = static_cast<std::uint64_t>(key.integer) ^ (std::uint64_t(1) << 63);
    }
    return ascending ? bits : ~bits;
}

// The rows of the numbers (by key) and of the nulls, in order (ties by row id, ascending), as
// SQL's ORDER BY gives it: a null before every number.
std::vector<std::int64_t> numbersInOrder(std::vector<std::pair<std::uint64_t, std::int64_t>>& numbers,
                                         std::vector<std::int64_t>& nulls, bool ascending) {
    const bool byRow =
        std::is_sorted(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (byRow && numbers.size() >= kRadixSortFrom) {
        sortKeysOfOrderedRows(numbers);
    } else {
        std::sort(numbers.begin(), numbers.end());
    }
    std::sort(nulls.begin(), nulls.end());
    std::vector<std::int64_t> ordered;
    ordered.reserve(numbers.size() + nulls.size());
    if (ascending) ordered.insert(ordered.end(), nulls.begin(), nulls.end());
    for (const auto& number : numbers) ordered.push_back(number.second);
    if (!ascending) ordered.insert(ordered.end(), nulls.begin(), nulls.end());
    return ordered;
}

// The rows in the order of their keys (ties by row id, ascending), as SQL's ORDER BY gives it.
std::vector<std::int64_t> inKeyOrder(std::vector<Keyed>& keyed, bool ascending) {
    // Numbers of one kind (with nulls) sort as unsigned 64-bit keys, the nulls apart: most
    // columns hold one kind, and a key compare is a tenth of the tagged one.
    const auto kindOf = [&](OrderKey::Kind kind) {
        return std::all_of(keyed.begin(), keyed.end(),
                           [&](const Keyed& k) { return k.key.kind == kind || k.key.kind == OrderKey::Kind::null; });
    };
    if (kindOf(OrderKey::Kind::real) || kindOf(OrderKey::Kind::integer)) {
        std::vector<std::int64_t> nulls;
        std::vector<std::pair<std::uint64_t, std::int64_t>> numbers;
        numbers.reserve(keyed.size());
        for (const auto& k : keyed) {
            if (k.key.kind == OrderKey::Kind::null) {
                nulls.push_back(k.row);
            } else {
                numbers.emplace_back(sortableKey(k.key, ascending), k.row);
            }
        }
        return numbersInOrder(numbers, nulls, ascending);
    }
    std::sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
        const int c = compareOrderKeys(a.key, b.key);
        if (c != 0) return ascending ? c < 0 : c > 0;
        return a.row < b.row;
    });
    std::vector<std::int64_t> ordered;
    ordered.reserve(keyed.size());
    for (const auto& k : keyed) ordered.push_back(k.row);
    return ordered;
}

// A set of at least one in this many of the type's rows makes the connection read and keep every
// row's key: reading them costs about what ordering such a set from the chunks does (it reads
// most chunks), and every later set of any size is then ordered with no read.
constexpr std::int64_t kKeptOrderShare = 256;

// Every row's key, read from every current chunk; not usable when the keys are not numbers of
// one kind (or the file holds none current).
DatabaseImpl::KeptOrder readWholeOrder(Database& database, const std::string& name, bool ascending,
                                       std::int64_t lastRow, std::uint64_t changes) {
    using Slot = DatabaseImpl::KeptOrder::Slot;
    DatabaseImpl::KeptOrder kept;
    kept.changes = changes;
    if (lastRow < 0 || lastRow >= INT32_MAX) return kept;
    std::vector<std::int64_t> chunks;
    for (std::int64_t chunk = 0; chunk <= (lastRow >> kChunkBits); ++chunk) chunks.push_back(chunk);
    const auto rows = static_cast<std::size_t>(((lastRow >> kChunkBits) + 1) << kChunkBits);
    kept.slots.assign(rows, Slot::none);
    kept.keys.assign(rows, 0);
    auto kind = OrderKey::Kind::null;  // the numbers' kind, once one is met
    bool orderable = true;
    bool any = false;
    const bool read = forEachChunk(database, name, std::move(chunks), [&](std::int64_t chunk, std::string_view bytes) {
        if (!orderable) return;
        // Locals, not the captures: a write through a byte pointer may alias anything.
        const auto first = static_cast<std::size_t>(chunk << kChunkBits);
        Slot* const slots = kept.slots.data() + first;
        std::uint64_t* const keys = kept.keys.data() + first;
        auto kindHere = kind;
        // Most chunks hold a number of one kind in every row: their keys are read in one pass.
        constexpr auto kRows = static_cast<std::size_t>(kChunkRows);
        constexpr std::size_t kFullBytes = kHeaderBytes + kRows * kOrderKeyBytes;
        // Such a chunk's offsets are those of every full chunk: compared at once, not decoded
        // one by one (which took most of reading a large catalogue's order).
        static const std::string fullOffsets = [] {
            std::string offsets(kHeaderBytes, '\0');
            for (std::size_t slot = 0; slot <= kRows; ++slot) {
                putOffset(offsets, slot, static_cast<std::uint32_t>(kHeaderBytes + slot * kOrderKeyBytes));
            }
            return offsets;
        }();
        if (bytes.size() == kFullBytes && std::memcmp(bytes.data(), fullOffsets.data(), kHeaderBytes) == 0) {
            const char* const packed = bytes.data() + kHeaderBytes;
            const auto rowKind = static_cast<OrderKey::Kind>(packed[0]);
            const bool number = rowKind == OrderKey::Kind::integer || rowKind == OrderKey::Kind::real;
            bool same = number && (kindHere == OrderKey::Kind::null || kindHere == rowKind);
            for (std::size_t slot = 1; same && slot < kRows; ++slot) same = packed[slot * kOrderKeyBytes] == packed[0];
            if (same) {
                // sortableKey's bits, one loop per kind with no branch per key: a large
                // catalogue's first search after a launch reads every key of the file.
                constexpr std::uint64_t kSign = std::uint64_t(1) << 63;
                const std::uint64_t direction = ascending ? 0 : ~std::uint64_t(0);
                if (rowKind == OrderKey::Kind::real) {
                    for (std::size_t slot = 0; slot < kRows; ++slot) {
                        std::uint64_t bits = 0;
                        std::memcpy(&bits, packed + slot * kOrderKeyBytes + 1, sizeof bits);
                        bits = bits == kSign ? 0 : bits;  // -0 equals 0
                        const auto negative = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits) >> 63);
                        keys[slot] = (bits ^ (negative | kSign)) ^ direction;
                    }
                } else {
                    for (std::size_t slot = 0; slot < kRows; ++slot) {
                        std::uint64_t bits = 0;
                        std::memcpy(&bits, packed + slot * kOrderKeyBytes + 1, sizeof bits);
                        keys[slot] = (bits ^ kSign) ^ direction;
                    }
                }
                std::fill(slots, slots + kRows, Slot::number);
                kind = rowKind;
                any = true;
                return;
            }
        }
        bool anyHere = false;
        std::uint32_t begin = offsetAt(bytes, 0);
        for (std::size_t slot = 0; slot < kRows; ++slot) {
            const std::uint32_t end = offsetAt(bytes, slot + 1);
            if (begin < end && end <= bytes.size()) {
                const auto key = unpackOrderKey(bytes.substr(begin, end - begin));
                if (!key || (key->kind != OrderKey::Kind::null && kindHere != OrderKey::Kind::null && key->kind != kindHere)) {
                    orderable = false;
                    return;
                }
                anyHere = true;
                if (key->kind == OrderKey::Kind::null) {
                    slots[slot] = Slot::null;
                } else {
                    kindHere = key->kind;
                    slots[slot] = Slot::number;
                    keys[slot] = sortableKey(*key, ascending);
                }
            }
            begin = end;
        }
        kind = kindHere;
        any = any || anyHere;
    });
    if (!read || !orderable || !any) {
        kept.slots.clear();
        kept.keys.clear();
        return kept;
    }
    kept.usable = true;
    return kept;
}

// Each row's rank in the whole order, kept in the file beside the order's chunks: the distinct
// keys numbered in ascending order, 4 bytes a row by row id. A fresh connection (the first
// search after a launch) reads them in one blob of a third of the chunks' bytes, each a number
// its sort takes in two or three digit passes, where the chunks cost a read each and their keys
// eight. Rewritten by the commit that packs any of the order's chunks; a trigger on the stale
// chunks' table clears them whenever a chunk is noted stale, so a writer that does not know them
// (an older build) leaves none that disagree with the chunks.
constexpr std::uint32_t kNoRank = 0xFFFFFFFF;    // no record at that row id
constexpr std::uint32_t kNullRank = 0xFFFFFFFE;  // a record without a value
constexpr char kRanksMagic[4] = {'R', 'N', 'K', '1'};

void keepRanksCurrent(DatabaseImpl& d, const PackedRows& rows, bool changed) {
    const std::string bare = ranksName(rows.name);
    const std::string table = quoteIdentifier(bare);
    const bool exists = tableExists(d, bare);
    if (!exists) {
        d.connection.exec("CREATE TABLE " + table + " (part INTEGER PRIMARY KEY, data BLOB NOT NULL)");
        const auto [clear, body] = ranksClearTrigger(rows.name);
        d.connection.exec("CREATE TRIGGER IF NOT EXISTS " + quoteIdentifier(clear) + " " + body);
    }
    bool current = exists && !changed;
    if (current) {
        Stmt any = d.connection.prepare("SELECT EXISTS (SELECT 1 FROM " + table + ")");
        current = any.step() && any.int64(0) != 0;
    }
    if (current) return;
    d.connection.exec("DELETE FROM " + table);
    const Layout layout = layoutOf(d, rows);
    // Chunks left stale for the next commit: the ranks wait for it too.
    if (!layout.schema || anyStale(d, layout)) return;
    const ObjectSchema& schema = *layout.schema;
    std::int64_t lastRow = 0;
    {
        Stmt last = d.connection.prepare("SELECT max(_id) FROM " + d.table(schema).table);
        if (last.step() && !last.isNull(0)) lastRow = last.int64(0);
    }
    const auto kept = readWholeOrder(d.self_, rows.name, true, lastRow, 0);
    if (!kept.usable) return;
    using Slot = DatabaseImpl::KeptOrder::Slot;
    std::vector<std::pair<std::uint64_t, std::int64_t>> numbers;
    for (std::size_t row = 0; row < kept.slots.size(); ++row) {
        if (kept.slots[row] == Slot::number) numbers.emplace_back(kept.keys[row], static_cast<std::int64_t>(row));
    }
    sortKeysOfOrderedRows(numbers);
    std::string bytes(sizeof kRanksMagic + kept.slots.size() * 4, '\0');
    std::memcpy(bytes.data(), kRanksMagic, sizeof kRanksMagic);
    const auto put = [&](std::size_t slot, std::uint32_t rank) {
        for (int i = 0; i < 4; ++i) {
            bytes[sizeof kRanksMagic + slot * 4 + static_cast<std::size_t>(i)] = static_cast<char>((rank >> (8 * i)) & 0xff);
        }
    };
    for (std::size_t row = 0; row < kept.slots.size(); ++row) {
        put(row, kept.slots[row] == Slot::null ? kNullRank : kNoRank);
    }
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0 && numbers[i].first != numbers[i - 1].first) ++rank;
        put(static_cast<std::size_t>(numbers[i].second), rank);
    }
    Stmt write = d.connection.prepare("INSERT INTO " + table + " (part, data) VALUES (0, ?1)");
    sqlite3_bind_blob(write.handle(), 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    write.run();
}

// The whole order from the ranks the file keeps; not usable when it keeps none (a file packed
// by an older build, chunks left stale) or they do not cover the type's rows.
DatabaseImpl::KeptOrder readRanks(DatabaseImpl& d, const std::string& name, std::int64_t lastRow,
                                  std::uint64_t changes) {
    DatabaseImpl::KeptOrder kept;
    kept.changes = changes;
    if (lastRow < 0 || lastRow >= INT32_MAX) return kept;
    const std::string bare = ranksName(name);
    if (!tableExists(d, bare)) return kept;
    Stmt q = d.connection.prepare("SELECT data FROM " + quoteIdentifier(bare) + " WHERE part = 0");
    if (!q.step()) return kept;
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(q.handle(), 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(q.handle(), 0));
    if (!bytes || size < sizeof kRanksMagic || (size - sizeof kRanksMagic) % 4 != 0 ||
        std::memcmp(bytes, kRanksMagic, sizeof kRanksMagic) != 0) {
        return kept;
    }
    const std::size_t slots = (size - sizeof kRanksMagic) / 4;
    if (slots <= static_cast<std::size_t>(lastRow)) return kept;
    kept.ranks.resize(slots);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(kept.ranks.data(), bytes + sizeof kRanksMagic, slots * 4);
    } else {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes) + sizeof kRanksMagic;
        for (std::size_t slot = 0; slot < slots; ++slot, p += 4) {
            kept.ranks[slot] = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                               (std::uint32_t(p[3]) << 24);
        }
    }
    kept.usable = true;
    return kept;
}

// `rows` in the order of the kept keys; nullopt when one has none kept (a row packed since, in a
// stale chunk or no record).
std::optional<std::vector<std::int64_t>> inKeptOrder(const DatabaseImpl::KeptOrder& kept,
                                                     const std::vector<std::int64_t>& rows, bool ascending) {
    using Slot = DatabaseImpl::KeptOrder::Slot;
    std::vector<std::pair<std::uint64_t, std::int64_t>> numbers;
    numbers.reserve(rows.size());
    std::vector<std::int64_t> nulls;
    if (!kept.ranks.empty()) {
        for (const auto row : rows) {
            if (row < 0 || static_cast<std::size_t>(row) >= kept.ranks.size()) return std::nullopt;
            const std::uint32_t rank = kept.ranks[static_cast<std::size_t>(row)];
            if (rank == kNoRank) return std::nullopt;
            if (rank == kNullRank) {
                nulls.push_back(row);
            } else {
                // Descending: the higher rank first, as the chunks' keys turned over give it.
                numbers.emplace_back(ascending ? rank : ~std::uint64_t(rank), row);
            }
        }
        return numbersInOrder(numbers, nulls, ascending);
    }
    for (const auto row : rows) {
        if (row < 0 || static_cast<std::size_t>(row) >= kept.slots.size()) return std::nullopt;
        const auto slot = kept.slots[static_cast<std::size_t>(row)];
        if (slot == Slot::none) return std::nullopt;
        if (slot == Slot::null) {
            nulls.push_back(row);
        } else {
            numbers.emplace_back(kept.keys[static_cast<std::size_t>(row)], row);
        }
    }
    return numbersInOrder(numbers, nulls, ascending);
}

// The connection's whole order of `name`, current with the file; null when it holds none.
const DatabaseImpl::KeptOrder* currentKeptOrder(DatabaseImpl& d, const std::string& name, bool ascending) {
    // Inside a write the rows may differ from what was committed.
    if (d.inWrite) return nullptr;
    const auto it = d.keptOrders.find({name, ascending});
    if (it == d.keptOrders.end() || it->second.changes != packedRowsChangeCount(d.path, name)) return nullptr;
    return &it->second;
}

}  // namespace

bool holdsPackedOrder(Database& database, std::string_view className, std::string_view column, bool ascending) {
    auto& d = database.impl();
    d.assertOwner();
    const auto name = orderName(className, column);
    if (!registeredNamed(name)) return false;
    const auto* kept = currentKeptOrder(d, name, ascending);
    return kept && kept->usable;
}

namespace {

// The type's last row id, which bounds the whole order's slots.
std::int64_t lastRowOf(DatabaseImpl& d, const ObjectSchema& schema) {
    Stmt last = d.connection.prepare("SELECT max(_id) FROM " + d.table(schema).table);
    return last.step() && !last.isNull(0) ? last.int64(0) : 0;
}

}  // namespace

bool ordersFromWholePackedOrder(Database& database, std::string_view className, std::string_view column,
                                bool ascending, std::size_t rows) {
    auto& d = database.impl();
    d.assertOwner();
    const auto name = orderName(className, column);
    if (d.inWrite || rows == 0 || !registeredNamed(name)) return false;
    const ObjectSchema* schema = d.schemaFor(className);
    const Property* property = schema ? schema->property(column) : nullptr;
    if (!property || !isNumberColumn(*property)) return false;
    if (const auto* kept = currentKeptOrder(d, name, ascending)) return kept->usable;
    return static_cast<std::int64_t>(rows) * kKeptOrderShare >= lastRowOf(d, *schema);
}

std::optional<std::vector<std::int64_t>> rowsInPackedOrder(Database& database, std::string_view className,
                                                           std::string_view column, bool ascending,
                                                           const std::vector<std::int64_t>& rows) {
    const auto name = orderName(className, column);
    if (!registeredNamed(name)) return std::nullopt;
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema* schema = d.schemaFor(className);
    const Property* property = schema ? schema->property(column) : nullptr;
    if (!property || !isNumberColumn(*property)) return std::nullopt;

    if (!d.inWrite && !rows.empty()) {
        const auto* kept = currentKeptOrder(d, name, ascending);
        if (!kept) {
            // Read before the chunks: bytes packed meanwhile are kept under the older count,
            // which the next read finds gone.
            const auto changes = packedRowsChangeCount(d.path, name);
            const std::int64_t lastRow = lastRowOf(d, *schema);
            if (static_cast<std::int64_t>(rows.size()) * kKeptOrderShare >= lastRow) {
                auto& slot = d.keptOrders[{name, ascending}];
                slot = readRanks(d, name, lastRow, changes);
                if (!slot.usable) slot = readWholeOrder(database, name, ascending, lastRow, changes);
                kept = &slot;
            }
        }
        if (kept && kept->usable) {
            if (auto ordered = inKeptOrder(*kept, rows, ascending)) return ordered;
        }
    }

    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    std::vector<bool> packed(rows.size());
    bool orderable = true;
    visitPackedRows(database, name, rows, [&](std::size_t i, std::string_view bytes) {
        const auto key = unpackOrderKey(bytes);
        if (!key) {
            orderable = false;
            return;
        }
        packed[i] = true;
        keyed.push_back({*key, rows[i]});
    });
    if (!orderable) return std::nullopt;
    // Rows of chunks stale or not packed yet, and rows that are no record, read as SQL would.
    std::string missing;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!packed[i]) missing += (missing.empty() ? "[" : ",") + std::to_string(rows[i]);
    }
    if (!missing.empty()) {
        missing += ']';
        Stmt q = d.connection.prepare("SELECT t._id, t." + quoteIdentifier(column) + " FROM json_each(?1) j JOIN " +
                                      d.table(*schema).table + " t ON t._id = j.value");
        q.bindText(1, missing);
        while (q.step()) {
            const auto key = orderKeyOf(q, 1);
            if (key.kind == OrderKey::Kind::other) return std::nullopt;
            keyed.push_back({key, q.int64(0)});
        }
    }
    return inKeyOrder(keyed, ascending);
}

}  // namespace kartova::db
