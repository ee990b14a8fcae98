#include "objectdb/BulkValues.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace kartova::db {

using detail::Stmt;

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
    // Ids read already, distinct rows (told apart in memory) and a lone search (ordered from its
    // matches) take the ids' way; any other result is its ordering statement with the column.
    if (state->idsCurrent() || state->source != detail::ResultsState::Source::table || !state->distinct.empty() ||
        !state->matchSql.empty() || whole.compare(0, kIdsSelect.size(), kIdsSelect) != 0) {
        return columnValues(*state->db, schema.className(), rowIds(results), property);
    }
    auto& d = state->db->impl();
    d.assertOwner();
    state->prepareRead();
    // Read before the rows, as the ids' read does: a commit meanwhile makes the read look older.
    const std::uint64_t changes = fileChangeCount(*state->db);
    Stmt q = d.connection.prepare("SELECT t0." + detail::quoteIdentifier(p->name) + " " + whole.substr(kIdsSelect.size()));
    for (std::size_t i = 0; i < state->binds.size(); ++i) q.bind(static_cast<int>(i + 1), state->binds[i]);
    std::vector<Value> values;
    while (q.step()) values.push_back(q.column(0, p->type));
    d.wholeReadAtChanges = changes;
    return values;
}

}  // namespace kartova::db
