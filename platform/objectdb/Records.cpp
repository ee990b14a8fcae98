// Row-level storage of records: loading, inserting, updating and deleting rows and list rows.
#include "objectdb/Internal.hpp"
#include "objectdb/RecordReads.hpp"

#include <nlohmann/json.hpp>

namespace kartova::db {
namespace {
thread_local std::uint64_t recordsRead = 0;
thread_local std::uint64_t listRowsRead = 0;
thread_local std::uint64_t statementsRun = 0;
thread_local std::uint64_t querySteps = 0;
}  // namespace

std::uint64_t recordsReadOnThisThread() { return recordsRead; }
std::uint64_t listRowsReadOnThisThread() { return listRowsRead; }
std::uint64_t statementsRunOnThisThread() { return statementsRun; }
std::uint64_t queryStepsOnThisThread() { return querySteps; }

void detail::countRecordsRead(std::uint64_t records) { recordsRead += records; }
void detail::countListRowsRead(std::uint64_t rows) { listRowsRead += rows; }
void detail::countStatementRun() { ++statementsRun; }
void detail::countQuerySteps(std::uint64_t steps) { querySteps += steps; }
}  // namespace kartova::db

namespace kartova::db::detail {

Value zeroValue(const Property& p) {
    if (p.optional) return Value();
    switch (p.type) {
        case PropertyType::boolean: return Value(false);
        case PropertyType::integer: return Value(std::int64_t{0});
        case PropertyType::floating:
        case PropertyType::doubleValue: return Value(0.0);
        case PropertyType::string: return Value(std::string());
        case PropertyType::date: return Value(Date{});
        case PropertyType::data: return Value(Blob{});
        default: return Value();
    }
}

Value coerce(const Property& p, const Value& v, const ObjectSchema& schema) {
    auto fail = [&]() -> Value {
        throw Error("Invalid value " + v.description() + " for property '" + schema.className() + "." + p.name +
                    "' of type " + toString(p.type));
    };
    if (v.isNull()) {
        if (p.optional) return v;
        return fail();
    }
    switch (p.type) {
        case PropertyType::boolean:
            if (v.is<bool>()) return v;
            if (v.is<std::int64_t>()) return Value(*v.getIf<std::int64_t>() != 0);
            return fail();
        case PropertyType::integer:
            if (v.is<std::int64_t>()) return v;
            if (v.is<bool>()) return Value(std::int64_t{v.asBool() ? 1 : 0});
            if (v.is<double>() &&
                *v.getIf<double>() == static_cast<double>(static_cast<std::int64_t>(*v.getIf<double>()))) {
                return Value(*v.asInt());
            }
            return fail();
        case PropertyType::floating:
        case PropertyType::doubleValue:
            if (v.is<double>()) return v;
            if (v.is<std::int64_t>()) return Value(*v.asDouble());
            return fail();
        case PropertyType::string:
            if (v.is<std::string>()) return v;
            return fail();
        case PropertyType::date:
            if (v.is<Date>()) return v;
            if (v.is<double>() || v.is<std::int64_t>()) return Value(Date{*v.asDouble()});
            return fail();
        case PropertyType::data:
            if (v.is<Blob>()) return v;
            if (v.is<std::string>()) {
                const auto& s = v.asString();
                return Value(Blob(s.begin(), s.end()));
            }
            return fail();
        default: return fail();
    }
}

std::shared_ptr<ObjectState> ObjectState::makeUnmanaged(const ObjectSchema& schema) {
    auto s = std::make_shared<ObjectState>();
    s->schema = &schema;
    s->values.reserve(schema.properties().size());
    for (const auto& p : schema.properties()) {
        s->values.push_back(p.defaultValue.isNull() ? zeroValue(p) : coerce(p, p.defaultValue, schema));
    }
    s->links.resize(schema.properties().size());
    s->lists.resize(schema.properties().size());
    return s;
}

std::shared_ptr<ObjectState> ObjectState::makeManaged(std::shared_ptr<Database> db, const ObjectSchema& schema,
                                                      std::int64_t rowId) {
    auto s = std::make_shared<ObjectState>();
    s->schema = &schema;
    // A managed record's links are row ids among its values, and its lists come when first
    // read: a record looked up only to be linked to costs one allocation of its own.
    s->values.resize(schema.properties().size());
    s->db = std::move(db);
    s->rowId = rowId;
    return s;
}

ListState& ObjectState::list(int propertyIndex) {
    if (lists.size() < schema->properties().size()) lists.resize(schema->properties().size());
    auto& slot = lists[static_cast<std::size_t>(propertyIndex)];
    if (!slot) slot = std::make_unique<ListState>();
    return *slot;
}

// --- Loading ---------------------------------------------------------------------------------

bool DatabaseImpl::loadRow(ObjectState& state) {
    const TableInfo& info = table(*state.schema);
    Stmt s = connection.prepare(info.selectRow);
    s.bindInt(1, state.rowId);
    if (!s.step()) return false;
    ++recordsRead;
    const auto& props = state.schema->properties();
    for (std::size_t c = 0; c < info.columns.size(); ++c) {
        const auto i = static_cast<std::size_t>(info.columns[c]);
        state.values[i] = s.column(static_cast<int>(c), props[i].type);
    }
    return true;
}

void DatabaseImpl::takeRow(ObjectState& state, std::vector<Value> columns) {
    const TableInfo& info = table(*state.schema);
    for (std::size_t c = 0; c < info.columns.size() && c < columns.size(); ++c) {
        state.values[static_cast<std::size_t>(info.columns[c])] = std::move(columns[c]);
    }
    state.loadedVersion = version;
}

void DatabaseImpl::ensureLoaded(ObjectState& state) {
    assertOwner();
    if (state.loadedVersion == version) return;
    state.loadedVersion = version;
    if (state.invalidated || !loadRow(state)) {
        state.invalidated = true;
        for (std::size_t i = 0; i < state.values.size(); ++i)
            state.values[i] = zeroValue(state.schema->properties()[i]);
    }
}

void DatabaseImpl::loadList(ObjectState& state, int propertyIndex, ListState& list) {
    assertOwner();
    if (listCurrent(state, propertyIndex, list)) return;
    const Property& p = state.schema->properties()[static_cast<std::size_t>(propertyIndex)];
    list.ids.clear();
    list.positions.clear();
    list.values.clear();
    list.loaded = true;
    list.version = version;
    list.valueDeletes = listValueDeletes;
    list.writes = listWriteCount(state, propertyIndex);
    if (state.invalidated) return;
    Stmt s = connection.prepare("SELECT pos, value FROM " + listTableName(*state.schema, p) +
                                " WHERE owner = ?1 ORDER BY pos");
    s.bindInt(1, state.rowId);
    while (s.step()) {
        ++listRowsRead;
        list.positions.push_back(s.int64(0));
        if (p.type == PropertyType::linkList) {
            list.ids.push_back(s.int64(1));
        } else {
            list.values.push_back(
                s.column(1, p.type == PropertyType::stringList ? PropertyType::string : PropertyType::integer));
        }
    }
}

Object DatabaseImpl::objectFor(const ObjectSchema& schema, std::int64_t rowId) {
    return Object(ObjectState::makeManaged(self_.shared_from_this(), schema, rowId));
}

std::int64_t DatabaseImpl::rowIdForPrimaryKey(const ObjectSchema& schema, const Value& key) {
    const Property* pk = schema.primaryKey();
    if (!pk) return 0;
    Value k = key;
    if (pk->type == PropertyType::integer && key.is<std::string>()) {
        try {
            std::size_t used = 0;
            long long v = std::stoll(key.asString(), &used);
            if (used != key.asString().size()) return 0;
            k = Value(static_cast<std::int64_t>(v));
        } catch (const std::exception&) {
            return 0;
        }
    } else if (pk->type == PropertyType::string && !key.is<std::string>()) {
        if (!key.is<std::int64_t>()) return 0;
        k = Value(std::to_string(*key.asInt()));
    }
    Stmt s = connection.prepare(table(schema).selectByKey);
    s.bind(1, k);
    return s.step() ? s.int64(0) : 0;
}

// --- Change tracking ---------------------------------------------------------------------------

void DatabaseImpl::markModified(const ObjectSchema& schema, std::int64_t rowId, int propertyIndex) {
    pending.tables[schema.className()].modified[rowId].insert(propertyIndex);
}

void DatabaseImpl::markDeleted(const ObjectSchema& schema, std::int64_t rowId) {
    auto& t = pending.tables[schema.className()];
    t.deleted.insert(rowId);
    t.modified.erase(rowId);
}

// --- Writing ---------------------------------------------------------------------------------

namespace {
std::string primaryKeyText(const Value& v) { return v.is<std::string>() ? "'" + v.asString() + "'" : v.description(); }
}  // namespace

std::int64_t DatabaseImpl::addObject(const std::shared_ptr<ObjectState>& state, UpdatePolicy policy,
                                     std::unordered_set<const ObjectState*>& visiting, bool* keyTaken) {
    if (state->db) {
        if (&state->db->impl() != this) throw Error("The record belongs to another database");
        if (state->invalidated) throw Error("Cannot add a deleted record");
        return state->rowId;
    }
    if (!visiting.insert(state.get()).second) return state->rowId;  // a cycle back to a record being added
    const ObjectSchema& schema = requireSchema(state->schema->className());
    if (&schema != state->schema) {
        // Added as a type the database replaces by one that extends it: the extra properties
        // start at their defaults.
        for (std::size_t i = state->values.size(); i < schema.properties().size(); ++i) {
            const Property& p = schema.properties()[i];
            state->values.push_back(p.defaultValue.isNull() ? zeroValue(p) : coerce(p, p.defaultValue, schema));
        }
        state->links.resize(schema.properties().size());
        state->lists.resize(schema.properties().size());
        state->schema = &schema;
    }
    const TableInfo& info = table(schema);
    const auto& props = schema.properties();

    std::int64_t existing = 0;
    if (schema.primaryKey() && policy != UpdatePolicy::error) {
        existing = rowIdForPrimaryKey(schema, state->values[static_cast<std::size_t>(schema.primaryKeyIndex())]);
    }
    // Links to records that are already managed are known now; unmanaged targets follow the row.
    auto linkValue = [&](const std::shared_ptr<ObjectState>& target) -> Value {
        if (target && target->db) {
            if (&target->db->impl() != this) throw Error("A linked record belongs to another database");
            return Value(target->rowId);
        }
        return Value();
    };
    std::vector<Value> stored;

    if (existing == 0) {
        const auto insertRow = [&](const std::string& sql) {
            Stmt insert = connection.prepare(sql);
            for (std::size_t c = 0; c < info.columns.size(); ++c) {
                const auto i = static_cast<std::size_t>(info.columns[c]);
                const bool isLink = props[i].type == PropertyType::link;
                insert.bind(static_cast<int>(c + 1), isLink ? linkValue(state->links[i]) : state->values[i]);
            }
            insert.run();
        };
        bool inserted = false;
        if (keyTaken && schema.primaryKey()) {
            insertRow(info.insertRowUnlessKeyTaken);
            inserted = sqlite3_changes(connection.handle()) > 0;
            const Value& key = state->values[static_cast<std::size_t>(schema.primaryKeyIndex())];
            if (!inserted && rowIdForPrimaryKey(schema, key) != 0) {
                *keyTaken = true;
                visiting.erase(state.get());
                return 0;
            }
            // Refused by another constraint: the plain insert below says which.
        }
        try {
            if (!inserted) insertRow(info.insertRow);
        } catch (const Error& e) {
            if (schema.primaryKey() && std::string(e.what()).find("UNIQUE") != std::string::npos) {
                throw Error("Attempting to create an object of type '" + schema.className() +
                            "' with an existing primary key value " +
                            primaryKeyText(state->values[static_cast<std::size_t>(schema.primaryKeyIndex())]));
            }
            throw;
        }
        state->rowId = connection.lastInsertRowId();
        pending.tables[schema.className()];  // the type changed
        addedInTransaction.push_back(state);
    } else {
        // Update the stored record from this one's values.
        state->rowId = existing;
        state->db = self_.shared_from_this();
        auto current = ObjectState::makeManaged(state->db, schema, existing);
        loadRow(*current);
        stored = current->values;
        for (std::size_t c = 0; c < info.columns.size(); ++c) {
            const auto i = static_cast<std::size_t>(info.columns[c]);
            if (static_cast<int>(i) == schema.primaryKeyIndex() || props[i].type == PropertyType::link) continue;
            if (policy == UpdatePolicy::modified && stored[i] == state->values[i]) continue;
            updateColumn(*state, static_cast<int>(i), state->values[i]);
        }
    }
    state->db = self_.shared_from_this();
    state->loadedVersion = version;
    state->invalidated = false;

    for (std::size_t i = 0; i < props.size(); ++i) {
        const Property& p = props[i];
        if (p.type == PropertyType::link) {
            auto target = state->links[i];
            state->links[i].reset();
            const bool targetWasManaged = target && target->db;
            Value v = targetWasManaged ? linkValue(target) : Value();
            if (target && !targetWasManaged) v = Value(addObject(target, policy, visiting));
            const bool insertedWithRow = existing == 0 && (targetWasManaged || !target);
            const bool unchanged = existing != 0 && policy == UpdatePolicy::modified && stored[i] == v;
            if (insertedWithRow || unchanged) {
                state->values[i] = v;
            } else {
                updateColumn(*state, static_cast<int>(i), v);
            }
        } else if (p.isList()) {
            auto& slot = state->lists[i];
            if (existing == 0 && (!slot || (slot->objects.empty() && slot->values.empty()))) {
                // A new row's list is empty: known without a read.
                ListState& list = state->list(static_cast<int>(i));
                list.ids.clear();
                list.positions.clear();
                list.loaded = true;
                list.version = version;
                list.valueDeletes = listValueDeletes;
                // No list rows were written for the row's id: the tables never give an id twice.
                list.writes = 0;
                continue;
            }
            if (!slot) slot = std::make_unique<ListState>();
            writeList(*state, static_cast<int>(i), existing != 0, policy);
        }
    }
    visiting.erase(state.get());
    return state->rowId;
}

void DatabaseImpl::writeList(ObjectState& state, int propertyIndex, bool replace, UpdatePolicy policy) {
    const Property& p = state.schema->properties()[static_cast<std::size_t>(propertyIndex)];
    ListState& list = state.list(propertyIndex);
    const std::string l = listTableName(*state.schema, p);
    if (replace) {
        Stmt clear = connection.prepare("DELETE FROM " + l + " WHERE owner = ?1");
        clear.bindInt(1, state.rowId);
        clear.run();
    }
    Stmt insert = connection.prepare("INSERT INTO " + l + " (owner, pos, value) VALUES (?1, ?2, ?3)");
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> positions;
    if (p.type == PropertyType::linkList) {
        auto objects = std::move(list.objects);
        list.objects.clear();
        std::unordered_set<const ObjectState*> visiting;
        for (std::size_t k = 0; k < objects.size(); ++k) {
            std::int64_t id = addObject(objects[k], policy, visiting);
            ids.push_back(id);
        }
        // Elements that were handed over already managed keep their ids.
        if (objects.empty() && !list.ids.empty()) ids = list.ids;
    }
    const std::size_t n = p.type == PropertyType::linkList ? ids.size() : list.values.size();
    for (std::size_t k = 0; k < n; ++k) {
        insert.bindInt(1, state.rowId);
        insert.bindInt(2, static_cast<std::int64_t>(k));
        if (p.type == PropertyType::linkList) {
            insert.bindInt(3, ids[k]);
        } else {
            insert.bind(3, list.values[k]);
        }
        insert.run();
        sqlite3_reset(insert.handle());
        positions.push_back(static_cast<std::int64_t>(k));
    }
    list.ids = std::move(ids);
    list.positions = std::move(positions);
    noteListWritten(state, propertyIndex, list);
    markModified(*state.schema, state.rowId, propertyIndex);
}

void DatabaseImpl::updateColumn(ObjectState& state, int propertyIndex, const Value& value) {
    const Property& p = state.schema->properties()[static_cast<std::size_t>(propertyIndex)];
    Stmt s = connection.prepare("UPDATE " + table(*state.schema).table + " SET " + quoteIdentifier(p.name) +
                                " = ?1 WHERE _id = ?2");
    s.bind(1, value);
    s.bindInt(2, state.rowId);
    s.run();
    state.values[static_cast<std::size_t>(propertyIndex)] = value;
    markModified(*state.schema, state.rowId, propertyIndex);
}

void DatabaseImpl::removeRow(const ObjectSchema& schema, std::int64_t rowId) {
    const TableInfo& info = table(schema);
    for (const auto& [origin, index] : info.incoming) {
        const Property& p = origin->properties()[static_cast<std::size_t>(index)];
        if (p.type == PropertyType::link) {
            const std::string column = quoteIdentifier(p.name);
            {
                Stmt owners =
                    connection.prepare("SELECT _id FROM " + table(*origin).table + " WHERE " + column + " = ?1");
                owners.bindInt(1, rowId);
                while (owners.step()) markModified(*origin, owners.int64(0), index);
            }
            Stmt clear = connection.prepare("UPDATE " + table(*origin).table + " SET " + column + " = NULL WHERE " +
                                            column + " = ?1");
            clear.bindInt(1, rowId);
            clear.run();
        } else {
            const std::string l = listTableName(*origin, p);
            {
                Stmt owners = connection.prepare("SELECT DISTINCT owner FROM " + l + " WHERE value = ?1");
                owners.bindInt(1, rowId);
                while (owners.step()) markModified(*origin, owners.int64(0), index);
            }
            Stmt clear = connection.prepare("DELETE FROM " + l + " WHERE value = ?1");
            clear.bindInt(1, rowId);
            clear.run();
            if (sqlite3_changes(connection.handle()) > 0) ++listValueDeletes;
        }
    }
    for (const auto& p : schema.properties()) {
        if (!p.isList()) continue;
        Stmt clear = connection.prepare("DELETE FROM " + listTableName(schema, p) + " WHERE owner = ?1");
        clear.bindInt(1, rowId);
        clear.run();
        ++listWrites[ListKey{&schema, rowId, schema.indexOf(p.name)}];
    }
    Stmt del = connection.prepare("DELETE FROM " + info.table + " WHERE _id = ?1");
    del.bindInt(1, rowId);
    del.run();
    markDeleted(schema, rowId);
}

// --- Dictionaries --------------------------------------------------------------------------

namespace {

Value jsonToValue(const Property& p, const Json& j, const ObjectSchema& schema) {
    if (j.is_null()) return Value();
    switch (p.type) {
        case PropertyType::boolean:
            if (j.is_boolean()) return Value(j.get<bool>());
            if (j.is_number()) return Value(j.get<double>() != 0.0);
            break;
        case PropertyType::integer:
            if (j.is_number_integer()) return Value(j.get<std::int64_t>());
            if (j.is_number()) return Value(j.get<double>());
            if (j.is_boolean()) return Value(j.get<bool>());
            break;
        case PropertyType::floating:
        case PropertyType::doubleValue:
        case PropertyType::date:
            if (j.is_number()) return Value(j.get<double>());
            break;
        case PropertyType::string:
        case PropertyType::data:
            if (j.is_string()) return Value(j.get<std::string>());
            break;
        case PropertyType::stringList:
            if (j.is_string()) return Value(j.get<std::string>());
            break;
        case PropertyType::integerList:
            if (j.is_number_integer()) return Value(j.get<std::int64_t>());
            break;
        default: break;
    }
    throw Error("Invalid value " + j.dump() + " for property '" + schema.className() + "." + p.name + "'");
}

}  // namespace

Object DatabaseImpl::createFromJson(const ObjectSchema& schema, const Json& json, UpdatePolicy policy) {
    if (!json.is_object()) throw Error("Records are created from dictionaries");
    const auto& props = schema.properties();
    std::int64_t existing = 0;
    if (const Property* pk = schema.primaryKey(); pk && json.contains(pk->name)) {
        existing = rowIdForPrimaryKey(schema, coerce(*pk, jsonToValue(*pk, json.at(pk->name), schema), schema));
        if (existing != 0 && policy == UpdatePolicy::error) {
            throw Error("Attempting to create an object of type '" + schema.className() +
                        "' with an existing primary key value " + json.at(pk->name).dump());
        }
    }
    Object object;
    if (existing == 0) {
        auto state = ObjectState::makeUnmanaged(schema);
        for (std::size_t i = 0; i < props.size(); ++i) {
            const Property& p = props[i];
            if (!p.isColumn() || p.type == PropertyType::link) continue;
            auto it = json.find(p.name);
            if (it != json.end()) state->values[i] = coerce(p, jsonToValue(p, *it, schema), schema);
        }
        std::unordered_set<const ObjectState*> visiting;
        addObject(state, UpdatePolicy::error, visiting);
        object = Object(state);
    } else {
        object = objectFor(schema, existing);
        ensureLoaded(*object.state());
        for (std::size_t i = 0; i < props.size(); ++i) {
            const Property& p = props[i];
            if (!p.isColumn() || p.type == PropertyType::link || p.primaryKey) continue;
            auto it = json.find(p.name);
            if (it == json.end()) continue;
            Value v = coerce(p, jsonToValue(p, *it, schema), schema);
            if (policy == UpdatePolicy::modified && object.state()->values[i] == v) continue;
            updateColumn(*object.state(), static_cast<int>(i), v);
        }
    }
    ObjectState& state = *object.state();
    for (std::size_t i = 0; i < props.size(); ++i) {
        const Property& p = props[i];
        auto it = json.find(p.name);
        if (it == json.end()) continue;
        if (p.type == PropertyType::link) {
            Value target;
            if (it->is_object()) {
                target = Value(createFromJson(requireSchema(p.targetClass), *it, policy).state()->rowId);
            } else if (!it->is_null()) {
                // A bare primary key names an existing record.
                const ObjectSchema& t = requireSchema(p.targetClass);
                Value key = it->is_string()           ? Value(it->get<std::string>())
                            : it->is_number_integer() ? Value(it->get<std::int64_t>())
                                                      : Value();
                std::int64_t id = rowIdForPrimaryKey(t, key);
                if (id == 0) throw Error("No '" + t.className() + "' with primary key " + it->dump());
                target = Value(id);
            }
            if (!(policy == UpdatePolicy::modified && existing != 0 && state.values[i] == target)) {
                updateColumn(state, static_cast<int>(i), target);
            }
        } else if (p.isList()) {
            if (!it->is_array()) throw Error("Property '" + p.name + "' needs an array");
            ListState& list = state.list(static_cast<int>(i));
            list.objects.clear();
            list.values.clear();
            list.ids.clear();
            if (p.type == PropertyType::linkList) {
                for (const auto& element : *it) {
                    list.ids.push_back(createFromJson(requireSchema(p.targetClass), element, policy).state()->rowId);
                }
            } else {
                for (const auto& element : *it) list.values.push_back(jsonToValue(p, element, schema));
            }
            writeList(state, static_cast<int>(i), true, policy);
        }
    }
    return object;
}

}  // namespace kartova::db::detail
