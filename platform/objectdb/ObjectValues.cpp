#include "objectdb/ObjectValues.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace kartova::db {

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
const Property& scalarAt(const ObjectSchema& schema, int index) {
    const auto& properties = schema.properties();
    if (index < 0 || static_cast<std::size_t>(index) >= properties.size()) throw Error("No such property index");
    const Property& p = properties[static_cast<std::size_t>(index)];
    if (!p.isScalar()) throw Error("Property '" + p.name + "' is not a scalar");
    return p;
}

const Property& scalarAt(const detail::ObjectState& state, int index) { return scalarAt(*state.schema, index); }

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

namespace {

// The property of the type a bulk write sets: a stored scalar that is neither the key nor kept.
int bulkWritten(const ObjectSchema& schema, std::string_view property) {
    const int index = schema.indexOf(property);
    const Property* p = index < 0 ? nullptr : &schema.properties()[static_cast<std::size_t>(index)];
    if (!p || !p->isScalar() || !p->isColumn()) {
        throw Error("Property '" + std::string(property) + "' not found or not a scalar in '" + schema.className() + "'");
    }
    if (p->primaryKey) throw Error("Primary keys cannot be set in bulk");
    if (p->isKept()) throw Error("Property '" + p->name + "' is kept by the database");
    return index;
}

// Notes each row of the type an UPDATE run while it lives writes, from the connection's update
// hook, once the statement is done (a failed statement changed nothing). A RETURNING clause did
// it by keeping every row it wrote in a table of its own before the first was read, which cost
// as much as the write itself.
class WrittenRows {
public:
    WrittenRows(detail::DatabaseImpl& d, const ObjectSchema& schema, int property)
        : d_(d), schema_(schema), property_(property) {
        sqlite3_update_hook(d.connection.handle(), &WrittenRows::heard, this);
    }
    ~WrittenRows() { sqlite3_update_hook(d_.connection.handle(), nullptr, nullptr); }
    WrittenRows(const WrittenRows&) = delete;
    WrittenRows& operator=(const WrittenRows&) = delete;

    /// Notes the rows the statement wrote; their number.
    std::size_t note() {
        sqlite3_update_hook(d_.connection.handle(), nullptr, nullptr);
        // Room for them all at once: a store's variants are most of the catalogue's, and the
        // notes grown row by row cost more than the statement's own writes.
        auto& modified = d_.pending.tables[schema_.className()].modified;
        modified.reserve(modified.size() + rows_.size());
        for (const std::int64_t row : rows_) modified[row].insert(property_);
        return rows_.size();
    }

private:
    static void heard(void* self, int operation, const char* database, const char* table, sqlite3_int64 row) {
        auto& rows = *static_cast<WrittenRows*>(self);
        // The type's own table in the main file only: what its triggers write elsewhere is not
        // this write.
        if (operation != SQLITE_UPDATE || std::string_view(database) != "main" ||
            std::string_view(table) != rows.schema_.className()) {
            return;
        }
        rows.rows_.push_back(row);
    }

    detail::DatabaseImpl& d_;
    const ObjectSchema& schema_;
    int property_;
    std::vector<std::int64_t> rows_;
};

}  // namespace

namespace {

// One value written to a property of the records that `selected` (a column of the result's
// rows: their own row id or a link) names, by one statement that reads the result itself.
std::size_t setValueOfSelectedRows(const ResultsCore& results, const ObjectSchema& schema, const std::string& selected,
                                   std::string_view property, const Value& value) {
    const auto& state = results.state();
    detail::DatabaseImpl& d = state->db->impl();
    const int index = bulkWritten(schema, property);
    const Property& p = schema.properties()[static_cast<std::size_t>(index)];
    if (!state->compile()) throw Error(state->error);
    state->prepareRead();
    // The result's own parameters come first; the value is the one after them.
    std::string slot = "?";
    slot += std::to_string(state->binds.size() + 1);
    const std::string column = detail::quoteIdentifier(p.name);
    const std::string& table = d.table(schema).table;
    // The result's own rows of its type's table, whose conditions read each row's own columns
    // alone, are written where they are found: a set of their row ids made first cost as much
    // as the write (a store's variants are most of the catalogue's). A condition that reads
    // other rows (a subquery) would see the rows written before them, so those are chosen first.
    const std::string ownRows = "FROM " + table + " t0 WHERE ";
    const bool own = selected == "t0._id" && state->source == detail::ResultsState::Source::table &&
                     state->distinct.empty() && state->fromWhere.starts_with(ownRows) &&
                     state->fromWhere.find("SELECT") == std::string::npos;
    detail::Stmt update = d.connection.prepare(
        own ? "UPDATE " + table + " AS t0 SET " + column + " = " + slot + " WHERE t0." + column + " IS NOT " + slot +
                  " AND (" + state->fromWhere.substr(ownRows.size()) + ")"
            : "UPDATE " + table + " SET " + column + " = " + slot + " WHERE " + column + " IS NOT " + slot +
                  " AND _id IN (SELECT " + selected + " " + state->fromWhere + ")");
    for (std::size_t i = 0; i < state->binds.size(); ++i) update.bind(static_cast<int>(i + 1), state->binds[i]);
    update.bind(static_cast<int>(state->binds.size() + 1), detail::coerce(p, value, schema));
    WrittenRows written(d, schema, index);
    update.run();
    return written.note();
}

}  // namespace

std::size_t setValueOfLinkedRows(const ResultsCore& results, std::string_view linkProperty, std::string_view property,
                                 const Value& value) {
    const auto& state = results.state();
    if (!state || !state->db || !state->schema) throw Error("The result has no database");
    detail::DatabaseImpl& d = state->db->impl();
    d.requireWrite();
    const Property* link = state->schema->property(linkProperty);
    if (!link || link->type != PropertyType::link) {
        throw Error("'" + std::string(linkProperty) + "' is not a link of " + state->schema->className());
    }
    return setValueOfSelectedRows(results, d.requireSchema(link->targetClass), "t0." + detail::quoteIdentifier(link->name),
                                  property, value);
}

std::size_t setValueOfResultRows(const ResultsCore& results, std::string_view property, const Value& value) {
    const auto& state = results.state();
    if (!state || !state->db || !state->schema) throw Error("The result has no database");
    state->db->impl().requireWrite();
    return setValueOfSelectedRows(results, *state->schema, "t0._id", property, value);
}

std::size_t setListAggregates(const ResultsCore& listed, std::string_view ownerClass, std::string_view listProperty,
                              const std::vector<ListAggregate>& aggregates) {
    const auto& state = listed.state();
    if (!state || !state->db || !state->schema) throw Error("The result has no database");
    detail::DatabaseImpl& d = state->db->impl();
    d.requireWrite();
    const ObjectSchema& owner = d.requireSchema(ownerClass);
    const Property* list = owner.property(listProperty);
    if (!list || list->type != PropertyType::linkList || list->targetClass != state->schema->className()) {
        throw Error("'" + std::string(listProperty) + "' of '" + owner.className() + "' is not a list of " +
                    state->schema->className());
    }
    if (aggregates.empty()) return 0;
    if (!state->compile()) throw Error(state->error);
    state->prepareRead();
    const std::string ownerTable = d.table(owner).table;
    const std::string listTable = detail::listTableName(owner, *list);
    const std::string listedTable = d.table(*state->schema).table;
    std::vector<int> indexes;
    std::string set;
    std::string differs;
    for (const ListAggregate& aggregate : aggregates) {
        const int index = bulkWritten(owner, aggregate.to);
        const Property& to = owner.properties()[static_cast<std::size_t>(index)];
        const Property* of = state->schema->property(aggregate.of);
        if (!of || !of->isScalar() || !of->isColumn()) {
            throw Error("Property '" + aggregate.of + "' not found or not a scalar in '" + state->schema->className() + "'");
        }
        const bool any = aggregate.kind == ListAggregate::Kind::any;
        if (to.type != (any ? PropertyType::boolean : PropertyType::integer)) {
            throw Error("Property '" + to.name + "' does not hold that aggregate");
        }
        const std::string value = "coalesce(e." + detail::quoteIdentifier(of->name) + ", 0)";
        const std::string column = detail::quoteIdentifier(to.name);
        // The owner's whole list, read through its (owner, pos) index.
        const std::string aggregated = "(SELECT " +
                                       (any ? "coalesce(max(" + value + " <> 0), 0)" : "coalesce(sum(" + value + "), 0)") +
                                       " FROM " + listTable + " l LEFT JOIN " + listedTable +
                                       " e ON e._id = l.value WHERE l.owner = " + ownerTable + "._id)";
        set += std::string(set.empty() ? "" : ", ") + column + " = kv_changed(" + std::to_string(indexes.size()) + ", _id, " +
               column + ", " + aggregated + ")";
        differs += std::string(differs.empty() ? "" : " OR ") + column + " IS NOT " + aggregated;
        indexes.push_back(index);
    }
    // One statement for every owner and aggregate, as a hand-written one would be: each owner
    // whose values differ is written once, and tells which of them change as it writes them.
    // Most owners of a store switch keep theirs: those are read and left as they are.
    detail::Stmt update = d.connection.prepare("UPDATE " + ownerTable + " SET " + set +
                                               " WHERE _id IN (SELECT o.owner FROM " + listTable + " o JOIN (SELECT t0._id AS id " +
                                               state->fromWhere + ") s ON s.id = o.value) AND (" + differs + ")");
    for (std::size_t i = 0; i < state->binds.size(); ++i) update.bind(static_cast<int>(i + 1), state->binds[i]);
    std::size_t changedValues = 0;
    auto& modified = d.pending.tables[owner.className()].modified;
    const detail::ChangedValues changed([&](int k, std::int64_t row) {
        if (k < 0 || static_cast<std::size_t>(k) >= indexes.size()) return;
        modified[row].insert(indexes[static_cast<std::size_t>(k)]);
        ++changedValues;
    });
    update.run();
    return changedValues;
}

void setValueOfRows(Database& database, std::string_view className, const std::vector<std::int64_t>& rows,
                    std::string_view property, const Value& value, bool onlyWhereDifferent) {
    detail::DatabaseImpl& d = database.impl();
    d.requireWrite();
    const ObjectSchema& schema = d.requireSchema(className);
    const int index = bulkWritten(schema, property);
    const Property* p = &schema.properties()[static_cast<std::size_t>(index)];
    const Value v = detail::coerce(*p, value, schema);
    if (rows.empty()) return;
    std::string ids = "[";
    for (const std::int64_t row : rows) {
        if (ids.size() > 1) ids += ',';
        ids += std::to_string(row);
    }
    ids += ']';
    // One statement for every row: a statement run per row cost more than the row's write.
    detail::Stmt update = d.connection.prepare("UPDATE " + d.table(schema).table + " SET " + detail::quoteIdentifier(p->name) +
                                               " = ?1 WHERE _id IN (SELECT value FROM json_each(?2))" +
                                               (onlyWhereDifferent ? " AND " + detail::quoteIdentifier(p->name) + " IS NOT ?1" : ""));
    update.bind(1, v);
    update.bindText(2, ids);
    WrittenRows written(d, schema, index);
    update.run();
    written.note();
}

namespace {

// The work tables of a linked copy, per connection: by record linked to, the last linking row
// and the values it takes (made for the copy's columns), and the records whose list a copy
// writes. Dropped or emptied as the copy ends, however it ends: nothing of one copy is left for
// the next.
class CopyTables {
public:
    static constexpr const char* last = "temp.\"objectdb.copy.last\"";
    static constexpr const char* lists = "temp.\"objectdb.copy.lists\"";
    static constexpr const char* targets = "temp.\"objectdb.copy.targets\"";

    CopyTables(detail::DatabaseImpl& d, std::size_t scalars) : d_(d) {
        // As large a page cache as the file's: a whole catalogue's rows would spill to a file.
        {
            detail::Stmt size = d.connection.prepare("PRAGMA main.cache_size");
            if (size.step()) d.connection.exec("PRAGMA temp.cache_size = " + std::to_string(size.int64(0)));
        }
        clear();
        std::string columns;
        for (std::size_t k = 0; k < scalars; ++k) columns += ", v" + std::to_string(k);
        d.connection.exec(std::string("CREATE TABLE ") + last + " (target INTEGER PRIMARY KEY, source INTEGER NOT NULL" +
                          columns + ")");
        d.connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + lists + " (owner INTEGER PRIMARY KEY)");
    }
    ~CopyTables() {
        try {
            clear();
        } catch (const Error&) {
            // The transaction failed with it: its rollback takes them back.
        }
    }
    CopyTables(const CopyTables&) = delete;
    CopyTables& operator=(const CopyTables&) = delete;

private:
    void clear() {
        d_.connection.exec(std::string("DROP TABLE IF EXISTS ") + last);
        d_.connection.exec(std::string("DROP TABLE IF EXISTS ") + lists);
        d_.connection.exec(std::string("DROP TABLE IF EXISTS ") + targets);
    }
    detail::DatabaseImpl& d_;
};

// The copy's property of a side, checked.
const Property& copied(const ObjectSchema& schema, std::string_view name) {
    const Property* p = schema.property(name);
    if (!p || (!(p->isScalar() && p->isColumn()) && p->type != PropertyType::linkList)) {
        throw Error("Property '" + std::string(name) + "' of '" + schema.className() + "' is neither a stored scalar nor a list of records");
    }
    return *p;
}

}  // namespace

LinkedCopyOutcome copyToLinkedRecords(const std::vector<ResultsCore>& sources, std::string_view linkProperty,
                                      const std::vector<LinkedCopy>& copies, const ResultsCore* targets) {
    LinkedCopyOutcome outcome;
    if (sources.empty()) return outcome;
    const auto& first = sources.front().state();
    if (!first || !first->db || !first->schema) throw Error("The result has no database");
    detail::DatabaseImpl& d = first->db->impl();
    d.requireWrite();
    const ObjectSchema& from = *first->schema;
    for (const ResultsCore& results : sources) {
        const auto& state = results.state();
        if (!state || state->db != first->db || state->schema != &from) throw Error("The results are not of one type and database");
        if (state->source != detail::ResultsState::Source::table || !state->sort.empty() || !state->distinct.empty()) {
            throw Error("A linked copy reads results of a table in storage order");
        }
        if (!state->compile()) throw Error(state->error);
        state->prepareRead();
    }
    const Property* link = from.property(linkProperty);
    if (!link || link->type != PropertyType::link) {
        throw Error("'" + std::string(linkProperty) + "' is not a link of " + from.className());
    }
    const ObjectSchema& to = d.requireSchema(link->targetClass);
    if (targets) {
        const auto& state = targets->state();
        if (!state || state->db != first->db || state->schema != &to) throw Error("The targets are not records the link points to");
        if (state->source != detail::ResultsState::Source::table || !state->sort.empty() || !state->distinct.empty()) {
            throw Error("A linked copy reads its targets of a table in storage order");
        }
        if (!state->compile()) throw Error(state->error);
        state->prepareRead();
    }
    struct Checked {
        const Property* from;
        const Property* to;
        int index;
        bool nullKeeps;
    };
    std::vector<Checked> checked;
    for (const LinkedCopy& copy : copies) {
        const Property& source = copied(from, copy.from);
        const Property& target = copied(to, copy.to);
        if (source.type != target.type || source.targetClass != target.targetClass) {
            throw Error("'" + copy.from + "' and '" + copy.to + "' are not of one type");
        }
        const int index = target.type == PropertyType::linkList ? to.indexOf(target.name) : bulkWritten(to, target.name);
        if (target.isScalar() && !target.optional && source.optional && !copy.nullKeeps) {
            throw Error("Property '" + target.name + "' takes no null");
        }
        checked.push_back({&source, &target, index, copy.nullKeeps});
    }
    std::vector<const Checked*> scalars;
    for (const Checked& copy : checked) {
        if (copy.to->type != PropertyType::linkList) scalars.push_back(&copy);
    }
    const CopyTables tables(d, scalars.size());
    const std::string sourceTable = d.table(from).table;
    const std::string targetTable = d.table(to).table;
    const std::string linkColumn = detail::quoteIdentifier(link->name);
    // Each record's last linking row and its values, in one pass over the linking rows in order:
    // a later row takes the place of an earlier one, but a copy that keeps on null keeps the
    // earlier value where the later one has none.
    std::string columns = "target, source";
    std::string read = "t0." + linkColumn + ", t0._id";
    std::string later = "source = excluded.source";
    for (std::size_t k = 0; k < scalars.size(); ++k) {
        std::string v = "v";
        v += std::to_string(k);
        columns += ", ";
        columns += v;
        read += ", t0." + detail::quoteIdentifier(scalars[k]->from->name);
        later += ", " + v + " = " + (scalars[k]->nullKeeps ? "coalesce(excluded." + v + ", " + v + ")" : "excluded." + v);
    }
    // The records that may be written: every record of the type, or the targets' records, kept
    // for every result at once in a table of their row ids alone.
    std::string linked = "SELECT _id FROM " + targetTable;
    if (targets) {
        const auto& state = targets->state();
        d.connection.exec(std::string("CREATE TABLE ") + CopyTables::targets + " (target INTEGER PRIMARY KEY)");
        detail::Stmt chosen = d.connection.prepare(std::string("INSERT INTO ") + CopyTables::targets + " SELECT t0._id " +
                                                   state->fromWhere);
        for (std::size_t i = 0; i < state->binds.size(); ++i) chosen.bind(static_cast<int>(i + 1), state->binds[i]);
        chosen.run();
        linked = std::string("SELECT target FROM ") + CopyTables::targets;
    }
    for (const ResultsCore& results : sources) {
        const auto& state = results.state();
        detail::Stmt gather = d.connection.prepare(
            std::string("INSERT INTO ") + CopyTables::last + " (" + columns + ") SELECT " + read + " " + state->fromWhere +
            " AND t0." + linkColumn + " IN (" + linked + ") ORDER BY t0._id ON CONFLICT (target) DO UPDATE SET " + later);
        for (std::size_t i = 0; i < state->binds.size(); ++i) gather.bind(static_cast<int>(i + 1), state->binds[i]);
        gather.run();
        outcome.linking.push_back(static_cast<std::size_t>(sqlite3_changes(d.connection.handle())));
    }
    {
        detail::Stmt covered = d.connection.prepare(std::string("SELECT target FROM ") + CopyTables::last + " ORDER BY target");
        while (covered.step()) outcome.covered.push_back(covered.int64(0));
    }
    if (outcome.covered.empty()) return outcome;

    // One UPDATE for every record whose values differ, as a hand-written one would be: each
    // value tells whether it changes as it is written (as IS compares them), so only those are
    // noted, with no pass over the records before to find which differ and no statement per set
    // of differing columns. A column written with the value it holds changes nothing that a
    // trigger of this layer notes (each compares the old value with the new).
    if (!scalars.empty()) {
        std::string set;
        std::string differs;
        for (std::size_t k = 0; k < scalars.size(); ++k) {
            const std::string v = "l.v" + std::to_string(k);
            const std::string name = detail::quoteIdentifier(scalars[k]->to->name);
            const std::string column = targetTable + "." + name;
            const std::string value = scalars[k]->nullKeeps ? "coalesce(" + v + ", " + column + ")" : v;
            set += std::string(set.empty() ? "" : ", ") + name + " = kv_changed(" + std::to_string(k) + ", " + targetTable +
                   "._id, " + column + ", " + value + ")";
            differs += std::string(differs.empty() ? "" : " OR ") + "(" + value + " IS NOT " + column + ")";
        }
        auto& modified = d.pending.tables[to.className()].modified;
        const detail::ChangedValues changed([&](int k, std::int64_t row) {
            if (k < 0 || static_cast<std::size_t>(k) >= scalars.size()) return;
            modified[row].insert(scalars[static_cast<std::size_t>(k)]->index);
        });
        d.connection.exec("UPDATE " + targetTable + " SET " + set + " FROM " + CopyTables::last + " AS l WHERE " +
                          targetTable + "._id = l.target AND (" + differs + ")");
    }

    for (const Checked& copy : checked) {
        if (copy.to->type != PropertyType::linkList) continue;
        const std::string fromList = detail::listTableName(from, *copy.from);
        const std::string toList = detail::listTableName(to, *copy.to);
        // The lists that differ from the last linking row's, element by element: each side's
        // elements joined in order through the lists' (owner, pos) index, one look-up a record,
        // where numbering and subtracting both sides whole sorted every element twice.
        const auto joined = [](const std::string& list, const std::string& owner) {
            return "(SELECT group_concat(coalesce(e.value, 'null')) FROM (SELECT value FROM " + list + " WHERE owner = " +
                   owner + " ORDER BY pos) e)";
        };
        d.connection.exec(std::string("DELETE FROM ") + CopyTables::lists);
        // Only a record where either side holds an element can differ: most of a catalogue's
        // lists are empty on both, found so in the set of each side's owners (made once for the
        // statement), where joining both sides' elements cost every record two subqueries, and
        // looking each side up one as much.
        const auto holds = [](const std::string& list, const std::string& owner) {
            return owner + " IN (SELECT owner FROM " + list + ")";
        };
        d.connection.exec(std::string("INSERT OR IGNORE INTO ") + CopyTables::lists + " (owner) SELECT c.target FROM " +
                          CopyTables::last + " c WHERE CASE WHEN " + holds(fromList, "c.source") + " OR " +
                          holds(toList, "c.target") + " THEN " + joined(fromList, "c.source") + " IS NOT " +
                          joined(toList, "c.target") + " ELSE 0 END");
        {
            detail::Stmt owners = d.connection.prepare(std::string("SELECT owner FROM ") + CopyTables::lists);
            while (owners.step()) {
                const std::int64_t owner = owners.int64(0);
                ++d.listWrites[detail::DatabaseImpl::ListKey{&to, owner, copy.index}];
                d.markModified(to, owner, copy.index);
            }
        }
        d.connection.exec("DELETE FROM " + toList + " WHERE owner IN (SELECT owner FROM " + CopyTables::lists + ")");
        // Positions from 0, as a list written afresh has them.
        d.connection.exec("INSERT INTO " + toList + " (owner, pos, value) SELECT c.target, row_number() OVER (PARTITION BY "
                          "c.target ORDER BY f.pos) - 1, f.value FROM " + std::string(CopyTables::lists) + " o JOIN " +
                          CopyTables::last + " c ON c.target = o.owner JOIN " + fromList + " f ON f.owner = c.source");
    }
    return outcome;
}

struct KeyedRowWriter::State {
    std::shared_ptr<Database> database;
    detail::DatabaseImpl* d = nullptr;
    const ObjectSchema* schema = nullptr;
    std::vector<int> properties;
    std::vector<PropertyType> types;  // of properties[k]
    // Searched texts of the type that are not among the properties: read after them, for the
    // notes of a batch.
    std::vector<int> alsoRead;
    std::string table;
    // "_id", the properties' columns and alsoRead's of the row with a key (?1), or with a row id
    // (?1) for a key of another type than the key property's (found with the plain look-up first).
    std::optional<detail::Stmt> byKey;
    std::optional<detail::Stmt> byRow;
    std::optional<detail::Stmt> rowOfKeyStatement;  // "_id" alone of the row with a key (?1)
    // The UPDATE of each set of changed properties (k in the set: properties[k]) seen so far.
    std::unordered_map<detail::PropertySet, detail::Stmt, detail::PropertySet::Hash> updates;
    // Of the row being written, reused from row to row.
    detail::PropertySet changed;
    // Each change's property and value: the given one, one of `converted` (reserved for every
    // property, so none moves while the row is written), a given text (no value), or a given
    // number or Boolean of the property's own type (no value). No text is copied before it is
    // bound.
    struct Change {
        int index = 0;
        const Value* value = nullptr;
        std::string_view text;
        const Cell* number = nullptr;
    };
    std::vector<Change> changes;
    std::vector<Value> converted;

    // The notes a batch makes for the table's silent update triggers (see Batch), found once.
    struct Note {
        detail::TableTrigger::Note kind = detail::TableTrigger::Note::none;
        detail::PropertySet watched;  // k in the set: a change of properties[k] makes the note
        std::string sql;
        std::vector<int> readColumns;  // a searched texts' note: the read's column of each text
        int chunkBits = 0;
        std::vector<std::string> alsoOnNote;  // a stale chunks' note: run as the batch's first chunk is noted
        std::unordered_set<std::int64_t> noted;  // a stale chunks' note: the chunks noted in the batch
        std::int64_t lastNoted = -1;             // of them, the last one (rows mostly come in row order)
        std::optional<detail::Stmt> statement;
    };
    std::optional<bool> silenceable;  // every trigger on the table is one this build makes
    std::vector<Note> notes;
    bool silent = false;  // in a batch with the triggers silent
    // In a batch, the type's pending changes once a row is written: no commit comes before the
    // batch ends, so they stay where they are.
    bool inBatch = false;
    detail::TableChanges* batchChanges = nullptr;

    std::string selectSql(const std::string& where) const {
        std::string sql = "SELECT _id";
        for (const int index : properties) {
            sql += ", " + detail::quoteIdentifier(schema->properties()[static_cast<std::size_t>(index)].name);
        }
        for (const int index : alsoRead) {
            sql += ", " + detail::quoteIdentifier(schema->properties()[static_cast<std::size_t>(index)].name);
        }
        return sql + " FROM " + table + " WHERE " + where + " = ?1";
    }

    bool keyOfItsType(const Value& primaryKey) const {
        const Property& key = *schema->primaryKey();
        return (key.type == PropertyType::string && primaryKey.is<std::string>()) ||
               (key.type == PropertyType::integer && primaryKey.is<std::int64_t>());
    }

    // The look-up of a row id by key (?1), prepared once; the row id of a text key (of a text
    // primary key), and of the key bound to the look-up (0 for none).
    detail::Stmt& keyLookUp();
    std::int64_t rowOfKey(std::string_view text);
    std::int64_t rowOfKeyBound(detail::Stmt& q);
    // Whether a batch can silence the table's triggers; the notes it then makes.
    bool findNotes();
    template <class Parts>
    Outcome writeRow(std::int64_t rowId, const Parts& parts);
    // The stored values read by `read` (stepped to its row) compared with the given ones, the
    // differing ones written. `parts` are optional values or cells. `rowId`: the row the read
    // was bound to (0: read from its first column).
    template <class Parts>
    Outcome compareAndWrite(detail::Stmt& read, const Parts& parts, std::int64_t rowId = 0);
    // A given part as a change of property `index` (none: the stored value stays); false when
    // it is what the read's column holds.
    bool differs(const detail::Stmt& read, int column, int index, const std::optional<Value>& part, Change& change);
    bool differs(const detail::Stmt& read, int column, int index, const Cell& part, Change& change);
    // As above for a given integer, double or Boolean.
    bool numberDiffers(const detail::Stmt& read, int column, int index, const Cell& part, Change& change);
    // As above for a given value, which outlives the write.
    bool valueDiffers(const detail::Stmt& read, int column, int index, const Value& value, Change& change);
    // A silent batch's notes of the row `read` holds, just written.
    void makeNotes(const detail::Stmt& read, std::int64_t rowId);
    // Whether the row's changes make the note.
    bool fires(const Note& note) const { return changed.intersects(note.watched); }

    detail::Stmt& update() {
        auto it = updates.find(changed);
        if (it == updates.end()) {
            std::string sql = "UPDATE " + table + " SET ";
            int slot = 0;
            for (std::size_t k = 0; k < properties.size(); ++k) {
                if (!changed.contains(static_cast<int>(k))) continue;
                if (slot) sql += ", ";
                sql += detail::quoteIdentifier(schema->properties()[static_cast<std::size_t>(properties[k])].name) +
                       " = ?" + std::to_string(++slot);
            }
            sql += " WHERE _id = ?" + std::to_string(slot + 1);
            it = updates.emplace(changed, d->connection.prepare(sql)).first;
        }
        return it->second;
    }
};

bool detail::ofStoredKind(const Property& p, const Value& value) {
    if (value.isNull()) return p.optional;
    switch (p.type) {
        case PropertyType::boolean: return value.is<bool>();
        case PropertyType::integer: return value.is<std::int64_t>();
        case PropertyType::floating:
        case PropertyType::doubleValue: return value.is<double>();
        case PropertyType::string: return value.is<std::string>();
        case PropertyType::date: return value.is<Date>();
        case PropertyType::data: return value.is<Blob>();
        default: return false;
    }
}

namespace {

using detail::ofStoredKind;

// Whether the stored column holds the value (of the property's type), as a loaded record would
// compare them; texts without a copy.
bool storedEquals(const detail::Stmt& s, int column, const Property& p, const Value& value) {
    if (p.type == PropertyType::string && value.is<std::string>()) {
        sqlite3_stmt* h = s.handle();
        if (sqlite3_column_type(h, column) == SQLITE_NULL) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(h, column));
        return std::string_view(text ? text : "", bytes) == value.asString();
    }
    return s.column(column, p.type) == value;
}

}  // namespace

KeyedRowWriter::KeyedRowWriter(Database& database, std::string_view className, std::vector<int> properties)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.database = database.shared_from_this();
    s.d = &database.impl();
    s.d->assertOwner();
    s.schema = &s.d->requireSchema(className);
    if (!s.schema->primaryKey()) throw Error("'" + s.schema->className() + "' has no primary key");
    for (const int index : properties) {
        const Property& p = scalarAt(*s.schema, index);
        if (p.primaryKey || !p.isColumn()) throw Error("Property '" + p.name + "' is not written by its key");
    }
    s.properties = std::move(properties);
    for (const int index : s.properties) s.types.push_back(s.schema->properties()[static_cast<std::size_t>(index)].type);
    const auto& all = s.schema->properties();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int index = static_cast<int>(i);
        if (all[i].searchable && std::find(s.properties.begin(), s.properties.end(), index) == s.properties.end()) {
            s.alsoRead.push_back(index);
        }
    }
    s.table = s.d->table(*s.schema).table;
}

KeyedRowWriter::~KeyedRowWriter() = default;

KeyedRowWriter::Outcome KeyedRowWriter::write(const Value& primaryKey, const std::vector<std::optional<Value>>& values) {
    State& s = *state_;
    detail::DatabaseImpl& d = *s.d;
    d.requireWrite();
    if (!s.keyOfItsType(primaryKey)) return writeRow(d.rowIdForPrimaryKey(*s.schema, primaryKey), values);
    if (!s.byKey) s.byKey.emplace(d.connection.prepare(s.selectSql(detail::quoteIdentifier(s.schema->primaryKey()->name))));
    s.byKey->bind(1, primaryKey);
    return s.compareAndWrite(*s.byKey, values);
}

std::int64_t KeyedRowWriter::rowOf(const Value& primaryKey) {
    State& s = *state_;
    detail::DatabaseImpl& d = *s.d;
    d.assertOwner();
    if (!s.keyOfItsType(primaryKey)) return d.rowIdForPrimaryKey(*s.schema, primaryKey);
    if (const auto* text = primaryKey.getIf<std::string>()) return s.rowOfKey(*text);
    detail::Stmt& q = s.keyLookUp();
    q.bind(1, primaryKey);
    return s.rowOfKeyBound(q);
}

std::int64_t KeyedRowWriter::rowOf(std::string_view primaryKey) {
    State& s = *state_;
    s.d->assertOwner();
    if (s.schema->primaryKey()->type != PropertyType::string) return rowOf(Value(primaryKey));
    return s.rowOfKey(primaryKey);
}

detail::Stmt& KeyedRowWriter::State::keyLookUp() {
    if (!rowOfKeyStatement) {
        rowOfKeyStatement.emplace(
            d->connection.prepare("SELECT _id FROM " + table + " WHERE " + detail::quoteIdentifier(schema->primaryKey()->name) + " = ?1"));
    }
    return *rowOfKeyStatement;
}

std::int64_t KeyedRowWriter::State::rowOfKey(std::string_view text) {
    detail::Stmt& q = keyLookUp();
    // The key outlives the look-up, and the statement is bound anew before each: no copy.
    sqlite3_bind_text(q.handle(), 1, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
    return rowOfKeyBound(q);
}

std::int64_t KeyedRowWriter::State::rowOfKeyBound(detail::Stmt& q) {
    std::int64_t row = 0;
    try {
        if (q.step()) row = q.int64(0);
    } catch (...) {
        sqlite3_reset(q.handle());
        throw;
    }
    sqlite3_reset(q.handle());
    return row;
}

KeyedRowWriter::Outcome KeyedRowWriter::writeRow(std::int64_t rowId, const std::vector<std::optional<Value>>& values) {
    state_->d->requireWrite();
    return state_->writeRow(rowId, values);
}

KeyedRowWriter::Outcome KeyedRowWriter::writeCells(std::int64_t rowId, const std::vector<Cell>& cells) {
    state_->d->requireWrite();
    return state_->writeRow(rowId, cells);
}

template <class Parts>
KeyedRowWriter::Outcome KeyedRowWriter::State::writeRow(std::int64_t rowId, const Parts& parts) {
    if (rowId == 0) return {};
    if (!byRow) byRow.emplace(d->connection.prepare(selectSql("_id")));
    byRow->bindInt(1, rowId);
    return compareAndWrite(*byRow, parts, rowId);
}

bool KeyedRowWriter::State::findNotes() {
    if (silenceable) return *silenceable;
    std::vector<detail::TableTrigger> made = detail::searchTriggers(*schema);
    for (auto& trigger : detail::packedRowsTriggers(*d, *schema)) made.push_back(std::move(trigger));
    // The column of the read that holds a property (none when it is not read).
    const auto readColumnOf = [&](int index) {
        const auto at = std::find(properties.begin(), properties.end(), index);
        if (at != properties.end()) return static_cast<int>(at - properties.begin()) + 1;
        const auto also = std::find(alsoRead.begin(), alsoRead.end(), index);
        if (also != alsoRead.end()) return static_cast<int>(properties.size() + static_cast<std::size_t>(also - alsoRead.begin())) + 1;
        return -1;
    };
    bool known = true;
    std::vector<Note> found;
    {
        detail::Stmt stored =
            d->connection.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1");
        stored.bindText(1, schema->className());
        while (known && stored.step()) {
            const std::string name = stored.text(0);
            const auto it = std::find_if(made.begin(), made.end(), [&](const auto& t) { return t.name == name; });
            if (it == made.end() || stored.text(1) != it->sql) {
                known = false;
                break;
            }
            if (it->note == detail::TableTrigger::Note::none) continue;
            Note note;
            note.kind = it->note;
            note.chunkBits = it->chunkBits;
            note.alsoOnNote = it->alsoOnNote;
            for (std::size_t k = 0; k < properties.size(); ++k) {
                const std::string& property = schema->properties()[static_cast<std::size_t>(properties[k])].name;
                if (std::find(it->columns.begin(), it->columns.end(), property) != it->columns.end()) {
                    note.watched.insert(static_cast<int>(k));
                }
            }
            if (note.kind == detail::TableTrigger::Note::searchTexts) {
                // As the trigger notes them: the row and the texts the search tables hold for it.
                std::string columns;
                std::string slots;
                for (const std::string& column : it->columns) {
                    const int read = readColumnOf(schema->indexOf(column));
                    if (read < 0) {
                        known = false;
                        break;
                    }
                    note.readColumns.push_back(read);
                    columns += ", " + detail::quoteIdentifier(column);
                    slots += ", ?" + std::to_string(note.readColumns.size() + 1);
                }
                note.sql = "INSERT OR IGNORE INTO " + it->table + " (id, indexed" + columns + ") VALUES (?1, 1" + slots + ")";
            } else {
                note.sql = "INSERT OR IGNORE INTO " + it->table + " (chunk) VALUES (?1)";
            }
            found.push_back(std::move(note));
        }
    }
    // Silencing costs every prepared statement of the connection a new preparation: only for
    // triggers that a write of the rows fires.
    silenceable = known && !found.empty();
    if (*silenceable) notes = std::move(found);
    return *silenceable;
}

bool KeyedRowWriter::State::valueDiffers(const detail::Stmt& read, int column, int index, const Value& value,
                                         Change& change) {
    const Property& p = schema->properties()[static_cast<std::size_t>(index)];
    // Converted only when it is not of the property's type already: an unchanged text is
    // compared without a copy.
    const Value* v = &value;
    if (!ofStoredKind(p, *v)) v = &converted.emplace_back(detail::coerce(p, *v, *schema));
    if (storedEquals(read, column, p, *v)) return false;
    change = {index, v, {}};
    return true;
}

bool KeyedRowWriter::State::differs(const detail::Stmt& read, int column, int index, const std::optional<Value>& part,
                                    Change& change) {
    return part && valueDiffers(read, column, index, *part, change);
}

namespace {

// The place of an alternative among a cell's: a cell is read by one switch on its place.
template <class T, class Variant>
struct AlternativeOf;
template <class T, class... Ts>
struct AlternativeOf<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool same[] = {std::is_same_v<T, Ts>...};
        std::size_t i = 0;
        while (!same[i]) ++i;
        return i;
    }();
};
template <class T>
constexpr std::size_t cellHolds = AlternativeOf<T, KeyedRowWriter::Cell>::value;

// Whether the read's column holds a text equal to `text`.
inline bool storedTextEquals(sqlite3_stmt* h, int column, std::string_view text) {
    if (sqlite3_column_type(h, column) == SQLITE_NULL) return false;
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
    const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(h, column));
    return bytes == text.size() && (bytes == 0 || std::memcmp(stored, text.data(), bytes) == 0);
}

}  // namespace

bool KeyedRowWriter::State::differs(const detail::Stmt& read, int column, int index, const Cell& part, Change& change) {
    switch (part.index()) {
        case cellHolds<std::monostate>: return false;
        case cellHolds<Value>: return valueDiffers(read, column, index, *std::get_if<Value>(&part), change);
        case cellHolds<std::string_view>: break;
        default: return numberDiffers(read, column, index, part, change);
    }
    const std::string_view text = *std::get_if<std::string_view>(&part);
    const Property& p = schema->properties()[static_cast<std::size_t>(index)];
    if (p.type != PropertyType::string) {
        const Value& v = converted.emplace_back(valueFromText(p, text));
        if (storedEquals(read, column, p, v)) return false;
        change = {index, &v, {}};
        return true;
    }
    if (storedTextEquals(read.handle(), column, text)) return false;
    change = {index, nullptr, text};
    return true;
}

bool KeyedRowWriter::State::numberDiffers(const detail::Stmt& read, int column, int index, const Cell& part,
                                          Change& change) {
    const PropertyType type = schema->properties()[static_cast<std::size_t>(index)].type;
    sqlite3_stmt* h = read.handle();
    // Compared as a loaded record's value of the property's type would be (see Stmt::column).
    switch (part.index()) {
        case cellHolds<std::int64_t>:
            if (type != PropertyType::integer) break;
            if (sqlite3_column_type(h, column) != SQLITE_NULL && sqlite3_column_int64(h, column) == *std::get_if<std::int64_t>(&part)) {
                return false;
            }
            change = {index, nullptr, {}, &part};
            return true;
        case cellHolds<double>:
            if (type != PropertyType::doubleValue && type != PropertyType::floating) break;
            if (sqlite3_column_type(h, column) != SQLITE_NULL && sqlite3_column_double(h, column) == *std::get_if<double>(&part)) {
                return false;
            }
            change = {index, nullptr, {}, &part};
            return true;
        case cellHolds<bool>:
            if (type != PropertyType::boolean) break;
            if (sqlite3_column_type(h, column) != SQLITE_NULL && (sqlite3_column_int64(h, column) != 0) == *std::get_if<bool>(&part)) {
                return false;
            }
            change = {index, nullptr, {}, &part};
            return true;
        default: break;
    }
    // Of another type than the property's: converted as its value would be.
    const Property& p = schema->properties()[static_cast<std::size_t>(index)];
    const Value given = std::visit(
        [](const auto& v) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int64_t> ||
                          std::is_same_v<std::decay_t<decltype(v)>, double> ||
                          std::is_same_v<std::decay_t<decltype(v)>, bool>) {
                return Value(v);
            } else {
                return Value();
            }
        },
        part);
    const Value& v = converted.emplace_back(ofStoredKind(p, given) ? given : detail::coerce(p, given, *schema));
    if (storedEquals(read, column, p, v)) return false;
    change = {index, &v, {}};
    return true;
}

template <class Parts>
KeyedRowWriter::Outcome KeyedRowWriter::State::compareAndWrite(detail::Stmt& read, const Parts& parts,
                                                               std::int64_t rowId) {
    detail::DatabaseImpl& d = *this->d;
    // The read stays on its row until the row is written and noted: a note takes the stored
    // texts from it without a copy.
    struct ResetOnExit {
        sqlite3_stmt* statement;
        ~ResetOnExit() { sqlite3_reset(statement); }
    } const resetRead{read.handle()};
    Outcome outcome;
    changed.clear();
    changes.clear();
    converted.clear();
    converted.reserve(properties.size());
    if (!read.step()) return outcome;
    outcome.found = true;
    detail::countRecordsRead(1);
    if (rowId == 0) rowId = read.int64(0);
    const std::size_t count = std::min(parts.size(), properties.size());
    Change change;
    sqlite3_stmt* const stored = read.handle();
    for (std::size_t k = 0; k < count; ++k) {
        const int column = static_cast<int>(k + 1);
        if constexpr (std::is_same_v<Parts, std::vector<Cell>>) {
            // A cell of its property's own kind compared here, with no call per cell (a row of a
            // file is mostly such cells); any other as differs() converts it.
            const Cell& part = parts[k];
            const PropertyType type = types[k];
            // A null reads as 0: whether the column holds one is asked only of a number that
            // compares equal (a changed one, the row's usual change, needs no second call).
            const auto held = [&] { return sqlite3_column_type(stored, column) != SQLITE_NULL; };
            bool differsHere = false;
            switch (part.index()) {
                case cellHolds<std::monostate>: continue;
                case cellHolds<std::string_view>:
                    if (type != PropertyType::string) break;
                    if (storedTextEquals(stored, column, *std::get_if<std::string_view>(&part))) continue;
                    change = {properties[k], nullptr, *std::get_if<std::string_view>(&part)};
                    differsHere = true;
                    break;
                case cellHolds<double>:
                    if (type != PropertyType::doubleValue && type != PropertyType::floating) break;
                    if (sqlite3_column_double(stored, column) == *std::get_if<double>(&part) && held()) continue;
                    change = {properties[k], nullptr, {}, &part};
                    differsHere = true;
                    break;
                case cellHolds<std::int64_t>:
                    if (type != PropertyType::integer) break;
                    if (sqlite3_column_int64(stored, column) == *std::get_if<std::int64_t>(&part) && held()) continue;
                    change = {properties[k], nullptr, {}, &part};
                    differsHere = true;
                    break;
                case cellHolds<bool>:
                    if (type != PropertyType::boolean) break;
                    if ((sqlite3_column_int64(stored, column) != 0) == *std::get_if<bool>(&part) && held()) continue;
                    change = {properties[k], nullptr, {}, &part};
                    differsHere = true;
                    break;
                default: break;
            }
            if (differsHere) {
                changed.insert(static_cast<int>(k));
                changes.push_back(change);
                continue;
            }
        }
        if (!differs(read, column, properties[k], parts[k], change)) continue;
        changed.insert(static_cast<int>(k));
        changes.push_back(change);
    }
    if (changes.empty()) return outcome;
    detail::Stmt& statement = update();
    sqlite3_stmt* h = statement.handle();
    // None of the row's texts is left bound past its write, whatever the write gives.
    struct ClearOnExit {
        sqlite3_stmt* statement;
        ~ClearOnExit() { sqlite3_clear_bindings(statement); }
    } const clearWrite{h};
    int slot = 0;
    for (const Change& c : changes) {
        if (c.number) {
            switch (c.number->index()) {
                case cellHolds<std::int64_t>: sqlite3_bind_int64(h, ++slot, *std::get_if<std::int64_t>(c.number)); break;
                case cellHolds<double>: sqlite3_bind_double(h, ++slot, *std::get_if<double>(c.number)); break;
                default: sqlite3_bind_int64(h, ++slot, *std::get_if<bool>(c.number) ? 1 : 0); break;
            }
            continue;
        }
        // A text stays where it is until the write is done: sqlite takes no copy of it.
        if (!c.value || c.value->is<std::string>()) {
            const std::string_view text = c.value ? std::string_view(c.value->asString()) : c.text;
            // An empty view may point nowhere, which sqlite would bind as null.
            sqlite3_bind_text(h, ++slot, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
        } else {
            statement.bind(++slot, *c.value);
        }
    }
    statement.bindInt(slot + 1, rowId);
    statement.run();
    sqlite3_reset(h);
    if (silent) makeNotes(read, rowId);
    detail::TableChanges* table = batchChanges;
    if (!table) {
        table = &d.pending.tables[schema->className()];
        if (inBatch) batchChanges = table;
    }
    auto& modified = table->modified[rowId];
    for (const Change& c : changes) modified.insert(c.index);
    outcome.written = changes.size();
    return outcome;
}

void KeyedRowWriter::State::makeNotes(const detail::Stmt& read, std::int64_t rowId) {
    for (Note& note : notes) {
        if (!fires(note)) continue;
        const bool stale = note.kind == detail::TableTrigger::Note::staleChunk;
        if (stale) {
            const std::int64_t chunk = rowId >> note.chunkBits;
            if (chunk == note.lastNoted || !note.noted.insert(chunk).second) continue;
            note.lastNoted = chunk;
        }
        // The notes' table's triggers are silent too: their work, once for the batch.
        if (stale && note.noted.size() == 1) {
            for (const std::string& sql : note.alsoOnNote) d->connection.exec(sql);
        }
        if (!note.statement) note.statement.emplace(d->connection.prepare(note.sql));
        sqlite3_stmt* h = note.statement->handle();
        if (stale) {
            note.statement->bindInt(1, rowId >> note.chunkBits);
        } else {
            // The stored texts as they are: the read holds them until it is reset, after this.
            note.statement->bindInt(1, rowId);
            for (std::size_t j = 0; j < note.readColumns.size(); ++j) {
                const int slot = static_cast<int>(j + 2);
                const int column = note.readColumns[j];
                if (sqlite3_column_type(read.handle(), column) == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.handle(), column));
                    sqlite3_bind_text(h, slot, text, sqlite3_column_bytes(read.handle(), column), SQLITE_STATIC);
                } else {
                    sqlite3_bind_value(h, slot, sqlite3_column_value(read.handle(), column));
                }
            }
        }
        note.statement->run();
        sqlite3_reset(h);
        // Its texts are the read's: none is left bound past it.
        if (!stale) sqlite3_clear_bindings(h);
    }
}

namespace {

// Turns the connection's triggers on or off; returns whether they were on.
bool enableTriggers(sqlite3* db, bool on) {
    int was = 1;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &was);
    if ((was != 0) != on) sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, on ? 1 : 0, nullptr);
    return was != 0;
}

}  // namespace

KeyedRowWriter::Batch::Batch(KeyedRowWriter& writer) : writer_(writer) {
    State& s = *writer.state_;
    s.d->requireWrite();
    // Triggers someone else turned off stay off, and their notes unmade, as without a batch.
    silent_ = s.findNotes() && enableTriggers(s.d->connection.handle(), false);
    for (State::Note& note : s.notes) {
        note.noted.clear();
        note.lastNoted = -1;
    }
    s.silent = silent_;
    s.inBatch = true;
    s.batchChanges = nullptr;
    s.d->batchOpen = true;
}

KeyedRowWriter::Batch::~Batch() {
    State& s = *writer_.state_;
    s.d->batchOpen = false;
    s.silent = false;
    s.inBatch = false;
    s.batchChanges = nullptr;
    if (silent_) enableTriggers(s.d->connection.handle(), true);
}

KeyedRowWriter::Outcome KeyedRowWriter::Batch::writeRow(std::int64_t rowId,
                                                        const std::vector<std::optional<Value>>& values) {
    State& s = *writer_.state_;
    s.d->assertOwner();
    return s.writeRow(rowId, values);
}

KeyedRowWriter::Outcome KeyedRowWriter::Batch::writeCells(std::int64_t rowId, const std::vector<Cell>& cells) {
    State& s = *writer_.state_;
    s.d->assertOwner();
    return s.writeRow(rowId, cells);
}

}  // namespace kartova::db
