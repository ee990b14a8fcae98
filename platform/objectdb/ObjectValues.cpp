#include "objectdb/ObjectValues.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::db {

Object objectWithValues(Database& database, std::string_view className, const Value& primaryKey) {
    detail::DatabaseImpl& d = database.impl();
    d.assertOwner();
    const ObjectSchema* schema = d.schemaFor(className);
    if (!schema || !schema->primaryKey()) return Object();
    const Property& key = *schema->primaryKey();
    // A key of another type is converted by the plain look-up.
    if (!(key.type == PropertyType::string && primaryKey.is<std::string>()) &&
        !(key.type == PropertyType::integer && primaryKey.is<std::int64_t>())) {
        Object object = database.object(className, primaryKey);
        if (!object.isNull()) d.ensureLoaded(*object.state());
        return object;
    }
    const detail::TableInfo& info = d.table(*schema);
    const auto& properties = schema->properties();
    detail::Stmt s = d.connection.prepare(info.selectByKey);
    s.bind(1, primaryKey);
    if (!s.step()) return Object();
    Object object = d.objectFor(*schema, s.int64(0));
    std::vector<Value> values;
    values.reserve(info.columns.size());
    for (std::size_t c = 0; c < info.columns.size(); ++c) {
        values.push_back(s.column(static_cast<int>(c + 1),
                                  properties[static_cast<std::size_t>(info.columns[c])].type));
    }
    detail::countRecordsRead(1);
    d.takeRow(*object.state(), std::move(values));
    return object;
}

namespace {

// The UPDATE that sets those columns of a row of the type: made once per set of columns, so the
// connection's statement cache serves every row of a file that sets the same ones.
const std::string& columnUpdate(detail::DatabaseImpl& d, const ObjectSchema& schema,
                                const std::vector<std::pair<int, Value>>& changes) {
    std::vector<int> columns;
    columns.reserve(changes.size());
    for (const auto& change : changes) columns.push_back(change.first);
    auto& sql = d.columnUpdates[{&schema, std::move(columns)}];
    if (!sql.empty()) return sql;
    const auto& properties = schema.properties();
    sql = "UPDATE " + d.table(schema).table + " SET ";
    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (k) sql += ", ";
        sql += detail::quoteIdentifier(properties[static_cast<std::size_t>(changes[k].first)].name) + " = ?" +
               std::to_string(k + 1);
    }
    sql += " WHERE _id = ?" + std::to_string(changes.size() + 1);
    return sql;
}

// Writes the coerced changes of a managed record in one statement and notes them.
void writeColumns(detail::DatabaseImpl& d, detail::ObjectState& state, std::vector<std::pair<int, Value>>& changes) {
    if (changes.empty()) return;
    detail::Stmt statement = d.connection.prepare(columnUpdate(d, *state.schema, changes));
    for (std::size_t k = 0; k < changes.size(); ++k) statement.bind(static_cast<int>(k + 1), changes[k].second);
    statement.bindInt(static_cast<int>(changes.size() + 1), state.rowId);
    statement.run();
    // The row's changed properties noted at once: one look-up of the type and row for them all.
    auto& modified = d.pending.tables[state.schema->className()].modified[state.rowId];
    for (auto& [index, value] : changes) {
        state.values[static_cast<std::size_t>(index)] = std::move(value);
        modified.insert(index);
    }
}

// The scalar property at `index`, checked as setValue() checks it.
const Property& scalarAt(const detail::ObjectState& state, int index) {
    const auto& properties = state.schema->properties();
    if (index < 0 || static_cast<std::size_t>(index) >= properties.size()) throw Error("No such property index");
    const Property& p = properties[static_cast<std::size_t>(index)];
    if (!p.isScalar()) throw Error("Property '" + p.name + "' is not a scalar");
    return p;
}

}  // namespace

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
    std::vector<std::pair<int, Value>> changes;
    changes.reserve(values.size());
    for (const auto& [index, value] : values) {
        const Property& p = scalarAt(state, index);
        Value v = detail::coerce(p, value, *state.schema);
        if (p.primaryKey) {
            if (state.values[static_cast<std::size_t>(index)] == v) continue;
            throw Error("Primary key can't be changed after an object is inserted");
        }
        changes.emplace_back(index, std::move(v));
    }
    writeColumns(d, state, changes);
}

std::size_t setChangedValues(Object& object, std::vector<std::pair<int, Value>> values) {
    if (values.empty()) return 0;
    if (object.isNull()) throw Error("Cannot set values of a null object");
    detail::ObjectState& state = *object.state();
    if (!state.db) throw Error("setChangedValues needs a stored record");
    detail::DatabaseImpl& d = state.db->impl();
    d.requireWrite();
    d.ensureLoaded(state);
    if (state.invalidated) throw Error("Object has been deleted or invalidated");
    std::size_t kept = 0;
    for (auto& [index, value] : values) {
        const Property& p = scalarAt(state, index);
        Value v = detail::coerce(p, value, *state.schema);
        if (state.values[static_cast<std::size_t>(index)] == v) continue;
        if (p.primaryKey) throw Error("Primary key can't be changed after an object is inserted");
        values[kept++] = {index, std::move(v)};
    }
    values.resize(kept);
    writeColumns(d, state, values);
    return kept;
}

}  // namespace kartova::db
