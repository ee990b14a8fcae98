#include "objectdb/ObjectValues.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <string>

namespace kartova::db {

void setValues(Object& object, const std::vector<std::pair<int, Value>>& values) {
    if (values.empty()) return;
    if (object.isNull()) throw Error("Cannot set values of a null object");
    detail::ObjectState& state = *object.state();
    if (!state.db) {
        for (const auto& [index, value] : values) object.setValue(index, value);
        return;
    }
    detail::DatabaseImpl& d = state.db->impl();
    d.requireWrite();
    d.ensureLoaded(state);
    if (state.invalidated) throw Error("Object has been deleted or invalidated");
    const auto& properties = state.schema->properties();
    std::vector<std::pair<int, Value>> changes;
    changes.reserve(values.size());
    for (const auto& [index, value] : values) {
        if (index < 0 || static_cast<std::size_t>(index) >= properties.size()) throw Error("No such property index");
        const Property& p = properties[static_cast<std::size_t>(index)];
        if (!p.isScalar()) throw Error("Property '" + p.name + "' is not a scalar");
        Value v = detail::coerce(p, value, *state.schema);
        if (p.primaryKey) {
            if (state.values[static_cast<std::size_t>(index)] == v) continue;
            throw Error("Primary key can't be changed after an object is inserted");
        }
        changes.emplace_back(index, std::move(v));
    }
    if (changes.empty()) return;
    // The SQL text depends only on the columns, so the connection's statement cache serves
    // every row of a file that sets the same columns.
    std::string sql = "UPDATE " + d.table(*state.schema).table + " SET ";
    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (k) sql += ", ";
        sql += detail::quoteIdentifier(properties[static_cast<std::size_t>(changes[k].first)].name) + " = ?" +
               std::to_string(k + 1);
    }
    sql += " WHERE _id = ?" + std::to_string(changes.size() + 1);
    detail::Stmt statement = d.connection.prepare(sql);
    for (std::size_t k = 0; k < changes.size(); ++k) statement.bind(static_cast<int>(k + 1), changes[k].second);
    statement.bindInt(static_cast<int>(changes.size() + 1), state.rowId);
    statement.run();
    for (auto& [index, value] : changes) {
        state.values[static_cast<std::size_t>(index)] = std::move(value);
        d.markModified(*state.schema, state.rowId, index);
    }
}

}  // namespace kartova::db
