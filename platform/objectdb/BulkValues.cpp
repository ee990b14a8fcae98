#include "objectdb/BulkValues.hpp"

#include "objectdb/Error.hpp"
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

}  // namespace kartova::db
