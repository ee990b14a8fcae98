#include "objectdb/NewRows.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartova::db {

struct NewRowWriter::State {
    std::shared_ptr<Database> database;
    detail::DatabaseImpl* d = nullptr;
    const ObjectSchema* schema = nullptr;
    std::vector<int> properties;
    std::vector<int> columnOf;  // per property given: its place among the table's columns, -1 for a list
    std::vector<std::string> listInserts;  // per property given: the insert of a list's element
    std::vector<Value> defaults;  // per column, as a record made of the type holds them
    // Of the row being written, per column: its given value, a converted one, or the default.
    std::vector<const Value*> row;
    std::vector<Value> converted;  // reserved for every column, so none moves while a row is written
    // Prepared once for every row: looked up by their texts, they cost as much as a row's bind.
    std::optional<detail::Stmt> insert;
    std::vector<std::optional<detail::Stmt>> listInsert;  // per property given
    std::unordered_map<const ObjectSchema*, detail::Stmt> byKey;  // a type's row of a key
};

NewRowWriter::NewRowWriter(Database& database, std::string_view className, std::vector<int> properties)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.database = database.shared_from_this();
    s.d = &database.impl();
    s.d->assertOwner();
    s.schema = &s.d->requireSchema(className);
    const detail::TableInfo& info = s.d->table(*s.schema);
    const auto& all = s.schema->properties();
    const auto made = detail::ObjectState::makeUnmanaged(*s.schema);
    for (const int column : info.columns) {
        const Property& p = all[static_cast<std::size_t>(column)];
        // A link of a record made of the type is no record.
        s.defaults.push_back(p.type == PropertyType::link ? Value() : made->values[static_cast<std::size_t>(column)]);
    }
    for (const int index : properties) {
        if (index < 0 || static_cast<std::size_t>(index) >= all.size()) throw Error("No such property index");
        const Property& p = all[static_cast<std::size_t>(index)];
        if (std::count(properties.begin(), properties.end(), index) > 1) throw Error("Property '" + p.name + "' given twice");
        if (p.type == PropertyType::linkList) {
            s.columnOf.push_back(-1);
            s.listInserts.push_back("INSERT INTO " + detail::listTableName(*s.schema, p) + " (owner, pos, value) VALUES (?1, ?2, ?3)");
            continue;
        }
        const auto at = std::find(info.columns.begin(), info.columns.end(), index);
        if (at == info.columns.end() || p.isList()) throw Error("Property '" + p.name + "' is not written as a new row's");
        s.columnOf.push_back(static_cast<int>(at - info.columns.begin()));
        s.listInserts.emplace_back();
    }
    s.properties = std::move(properties);
    s.listInsert.resize(s.properties.size());
    s.converted.reserve(info.columns.size());
}

NewRowWriter::~NewRowWriter() = default;

namespace {

// Resets a held statement and clears its bindings however its use ends: nothing bound outlives it.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

std::int64_t NewRowWriter::insert(const std::vector<std::optional<Value>>& values,
                                  const std::vector<std::vector<std::int64_t>>& lists) {
    State& s = *state_;
    detail::DatabaseImpl& d = *s.d;
    d.requireWrite();
    const detail::TableInfo& info = d.table(*s.schema);
    const auto& all = s.schema->properties();
    s.row.resize(s.defaults.size());
    for (std::size_t c = 0; c < s.defaults.size(); ++c) s.row[c] = &s.defaults[c];
    s.converted.clear();
    for (std::size_t k = 0; k < s.properties.size() && k < values.size(); ++k) {
        if (s.columnOf[k] < 0 || !values[k]) continue;
        const Property& p = all[static_cast<std::size_t>(s.properties[k])];
        const Value& value = *values[k];
        s.row[static_cast<std::size_t>(s.columnOf[k])] = p.type == PropertyType::link || value.isNull() || detail::ofStoredKind(p, value)
                                                              ? &value
                                                              : &s.converted.emplace_back(detail::coerce(p, value, *s.schema));
    }
    const auto bindRow = [&](detail::Stmt& insert) {
        for (std::size_t c = 0; c < s.row.size(); ++c) {
            // Every value outlives the statement's step, after which its bindings are cleared:
            // a text is bound without a copy.
            if (const auto* text = s.row[c]->getIf<std::string>()) {
                sqlite3_bind_text(insert.handle(), static_cast<int>(c + 1), text->data(), static_cast<int>(text->size()),
                                  SQLITE_STATIC);
            } else {
                insert.bind(static_cast<int>(c + 1), *s.row[c]);
            }
        }
    };
    if (!s.insert) s.insert.emplace(d.connection.prepare(info.insertRowUnlessKeyTaken));
    {
        const ResetOnExit reset{s.insert->handle()};
        bindRow(*s.insert);
        s.insert->run();
    }
    if (sqlite3_changes(d.connection.handle()) == 0) {
        const int key = s.schema->primaryKeyIndex();
        const auto keyColumn = std::find(info.columns.begin(), info.columns.end(), key);
        if (key >= 0 && keyColumn != info.columns.end() &&
            d.rowIdForPrimaryKey(*s.schema, *s.row[static_cast<std::size_t>(keyColumn - info.columns.begin())]) != 0) {
            return 0;
        }
        detail::Stmt insert = d.connection.prepare(info.insertRow);  // refused by another constraint: it says which
        bindRow(insert);
        insert.run();
    }
    const std::int64_t rowId = d.connection.lastInsertRowId();
    auto& changes = d.pending.tables[s.schema->className()];  // the type changed
    for (std::size_t k = 0; k < s.properties.size() && k < lists.size(); ++k) {
        if (s.columnOf[k] >= 0 || lists[k].empty()) continue;
        auto& element = s.listInsert[k];
        if (!element) element.emplace(d.connection.prepare(s.listInserts[k]));
        for (std::size_t i = 0; i < lists[k].size(); ++i) {
            const ResetOnExit reset{element->handle()};
            element->bindInt(1, rowId);
            element->bindInt(2, static_cast<std::int64_t>(i));
            element->bindInt(3, lists[k][i]);
            element->run();
        }
        changes.modified[rowId].insert(s.properties[k]);
    }
    return rowId;
}

std::int64_t NewRowWriter::rowOfKey(std::string_view className, const Value& key) {
    return rowOfKey(state_->d->requireSchema(className), key);
}

std::int64_t NewRowWriter::rowOfKey(const ObjectSchema& schema, const Value& key) {
    State& s = *state_;
    detail::DatabaseImpl& d = *s.d;
    d.assertOwner();
    const Property* primaryKey = schema.primaryKey();
    const bool ofItsType = primaryKey && ((primaryKey->type == PropertyType::string && key.is<std::string>()) ||
                                          (primaryKey->type == PropertyType::integer && key.is<std::int64_t>()));
    // A key of another type is converted as the database converts it.
    if (!ofItsType) return d.rowIdForPrimaryKey(schema, key);
    auto found = s.byKey.find(&schema);
    if (found == s.byKey.end()) found = s.byKey.emplace(&schema, d.connection.prepare(d.table(schema).selectByKey)).first;
    detail::Stmt& byKey = found->second;
    const ResetOnExit reset{byKey.handle()};
    if (const auto* text = key.getIf<std::string>()) {
        // The key outlives the look-up, whose binding is cleared after it: no copy.
        sqlite3_bind_text(byKey.handle(), 1, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else {
        byKey.bind(1, key);
    }
    return byKey.step() ? byKey.int64(0) : 0;
}

}  // namespace kartova::db
