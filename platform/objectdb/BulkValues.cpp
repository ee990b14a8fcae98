#include "objectdb/BulkValues.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kartova::db {

using detail::Stmt;

namespace {

// A result's column read outside a write, shared by every connection of the process at the
// file's commit count: the screens a launch builds each ask for the same shelf's ids, on threads
// of their own and often at once, and one read answers them all (the others wait for it).
struct SharedColumnRead {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool failed = false;
    std::vector<Value> values;
};

struct SharedColumnKey {
    std::string fileAndSql;
    std::vector<Value> binds;
    std::uint64_t fileChanges = 0;
    bool operator==(const SharedColumnKey&) const = default;
};

// Few are kept: each holds a whole column of a result (a shelf's ids), and an older commit count
// of a file is of no more use once a newer one is read.
constexpr std::size_t kMostSharedColumnReads = 4;

struct SharedColumnReads {
    std::mutex mutex;
    std::vector<std::pair<SharedColumnKey, std::shared_ptr<SharedColumnRead>>> reads;  // oldest first
};

SharedColumnReads& sharedColumnReads() {
    static auto* reads = new SharedColumnReads;  // pool threads may still read while the process ends
    return *reads;
}

}  // namespace

std::vector<Value> columnValues(Database& database, std::string_view className, const std::vector<std::int64_t>& rows,
                                std::string_view property) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property* p = schema.property(property);
    if (!p || !p->isColumn() || p->type == PropertyType::link) {
        throw Error("'" + std::string(property) + "' is not a stored value of " + std::string(className));
    }
    std::unordered_map<std::int64_t, Value> byRow;
    if (!rows.empty()) {
        Json ids = Json::array();
        for (const auto id : rows) ids.push_back(id);
        Stmt q = d.connection.prepare("SELECT _id, " + detail::quoteIdentifier(p->name) + " FROM " +
                                      d.table(schema).table + " WHERE _id IN (SELECT value FROM json_each(?1))");
        q.bindText(1, ids.dump());
        while (q.step()) byRow.emplace(q.int64(0), q.column(1, p->type));
    }
    std::vector<Value> values;
    values.reserve(rows.size());
    for (const auto row : rows) {
        const auto it = byRow.find(row);
        values.push_back(it == byRow.end() ? Value() : it->second);
    }
    return values;
}

std::vector<Value> columnValues(const ResultsCore& results, std::string_view property) {
    const auto& state = results.state();
    if (!state || !state->db || !state->schema) return {};
    const ObjectSchema& schema = *state->schema;
    const Property* p = schema.property(property);
    if (!p || !p->isColumn() || p->type == PropertyType::link) {
        throw Error("'" + std::string(property) + "' is not a stored value of " + schema.className());
    }
    if (!state->compile()) return {};
    static constexpr std::string_view kIdsSelect = "SELECT t0._id ";
    const std::string& whole = state->wholeSql;
    // Ids read already, a list's elements, distinct rows (told apart in memory) and a lone search
    // (ordered from its matches) take the ids' way; any other result, a type's records or those
    // linking to one record, is its ordering statement with the column.
    if (state->idsCurrent() || state->source == detail::ResultsState::Source::list || !state->distinct.empty() ||
        !state->matchSql.empty() || whole.compare(0, kIdsSelect.size(), kIdsSelect) != 0) {
        return columnValues(*state->db, schema.className(), rowIds(results), property);
    }
    auto& d = state->db->impl();
    d.assertOwner();
    state->prepareRead();
    // Read before the rows, as the ids' read does: a commit meanwhile makes the read look older.
    const std::uint64_t changes = fileChangeCount(*state->db);
    const std::string sql = "SELECT t0." + detail::quoteIdentifier(p->name) + " " + whole.substr(kIdsSelect.size());
    const auto read = [&] {
        Stmt q = d.connection.prepare(sql);
        for (std::size_t i = 0; i < state->binds.size(); ++i) q.bind(static_cast<int>(i + 1), state->binds[i]);
        std::vector<Value> values;
        while (q.step()) values.push_back(q.column(0, p->type));
        return values;
    };
    if (d.inWrite) return read();
    // Inside a write the rows are this connection's own; outside one, the file's at its count.
    SharedColumnKey key{d.path + '\n' + sql, state->binds, changes};
    auto& shared = sharedColumnReads();
    std::shared_ptr<SharedColumnRead> entry;
    bool reads = false;
    {
        std::lock_guard lock(shared.mutex);
        auto& kept = shared.reads;
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& read) { return read.first == key; });
        if (found != kept.end()) {
            entry = found->second;
        } else {
            const auto older = [&](const auto& read) {
                return read.first.fileAndSql == key.fileAndSql && read.first.fileChanges != key.fileChanges;
            };
            kept.erase(std::remove_if(kept.begin(), kept.end(), older), kept.end());
            if (kept.size() >= kMostSharedColumnReads) kept.erase(kept.begin());
            entry = std::make_shared<SharedColumnRead>();
            kept.emplace_back(key, entry);
            reads = true;
        }
    }
    if (!reads) {
        std::unique_lock lock(entry->mutex);
        entry->done.wait(lock, [&] { return entry->finished; });
        // Read by another connection: this one's pages are as they were.
        if (!entry->failed) return entry->values;
    }
    std::vector<Value> values;
    try {
        values = read();
    } catch (...) {
        if (reads) {
            {
                std::lock_guard lock(shared.mutex);
                auto& kept = shared.reads;
                kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& read) { return read.second == entry; }),
                           kept.end());
            }
            std::lock_guard lock(entry->mutex);
            entry->failed = true;
            entry->finished = true;
            entry->done.notify_all();
        }
        throw;
    }
    if (reads) {
        std::lock_guard lock(entry->mutex);
        entry->values = values;
        entry->finished = true;
        entry->done.notify_all();
    }
    d.wholeReadAtChanges = changes;
    return values;
}

}  // namespace kartova::db
