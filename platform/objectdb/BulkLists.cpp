#include "objectdb/BulkLists.hpp"

#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace kartova::db {

using detail::Stmt;
using detail::listTableName;
using detail::quoteIdentifier;

namespace {

const Property& listOf(const ObjectSchema& schema, std::string_view className, std::string_view listProperty) {
    const Property* property = schema.property(listProperty);
    if (!property || property->type != PropertyType::linkList) {
        throw Error("'" + std::string(listProperty) + "' is not a list of records of " + std::string(className));
    }
    return *property;
}

std::string jsonIds(const std::vector<std::int64_t>& rows) {
    Json ids = Json::array();
    for (const auto id : rows) ids.push_back(id);
    return ids.dump();
}

// The named scalar columns, appended to `select` as ", <prefix><column>"; throws for a name that
// is not one.
std::vector<const Property*> scalarColumns(const ObjectSchema& schema, std::string_view className,
                                           const std::vector<std::string>& properties, const std::string& prefix,
                                           std::string& select) {
    std::vector<const Property*> columns;
    for (const auto& name : properties) {
        const Property* property = schema.property(name);
        if (!property || !property->isColumn() || property->type == PropertyType::link) {
            throw Error("'" + name + "' is not a scalar property of " + std::string(className));
        }
        columns.push_back(property);
        select += ", " + prefix + quoteIdentifier(property->name);
    }
    return columns;
}

// The list's (owner, value) pairs of the owners in [low, high), read from its (owner, pos, value)
// index alone, in its order.
Stmt listValuesBetween(detail::DatabaseImpl& d, const ObjectSchema& schema, const Property& property, std::int64_t low,
                       std::int64_t high) {
    Stmt q = d.connection.prepare("SELECT owner, value FROM " + listTableName(schema, property) +
                                  " WHERE owner >= ?1 AND owner < ?2 ORDER BY owner, pos");
    q.bindInt(1, low);
    q.bindInt(2, high);
    return q;
}

}  // namespace

std::vector<std::int64_t> rowIds(const ResultsCore& results) {
    if (!results.state()) return {};
    return results.state()->rowIds();
}

bool adoptRowIds(const ResultsCore& into, const ResultsCore& from) {
    const auto& to = into.state();
    const auto& source = from.state();
    if (!to || !source || to == source || !to->db || to->db != source->db) return false;
    if (to->idsCurrent() || !source->idsCurrent() || !to->compile() || !source->compile()) return false;
    if (to->wholeSql != source->wholeSql || to->binds != source->binds) return false;
    to->ids = source->ids;
    to->idsLoaded = true;
    to->version = source->version;
    to->idsFileChanges = source->idsFileChanges;
    return true;
}

std::vector<std::int64_t> firstRowIds(const ResultsCore& results, std::size_t count) {
    if (!results.state() || count == 0) return {};
    const auto& s = *results.state();
    if (count > s.firstRows()) {
        s.firstRowsWanted = count;
        s.firstIdsLoaded = false;  // the rows read before were fewer
    }
    std::vector<std::int64_t> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto id = s.idAt(i);
        if (!id) break;
        out.push_back(*id);
    }
    return out;
}

std::vector<std::int64_t> lastRowIds(const ResultsCore& results, std::size_t count) {
    if (!results.state() || count == 0) return {};
    const auto& s = *results.state();
    const auto tailOf = [count](const std::vector<std::int64_t>& all) {
        const std::size_t start = all.size() > count ? all.size() - count : 0;
        return std::vector<std::int64_t>(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
    };
    if (s.idsCurrent() || !s.compile() || s.reversedSql.empty()) return tailOf(s.rowIds());
    auto& d = s.db->impl();
    d.assertOwner();
    std::vector<std::int64_t> out;
    try {
        s.prepareRead();
        Stmt q = d.connection.prepare(s.reversedSql + std::to_string(count));
        for (std::size_t i = 0; i < s.binds.size(); ++i) q.bind(static_cast<int>(i + 1), s.binds[i]);
        while (q.step()) out.push_back(q.int64(0));
    } catch (const Error& e) {
        s.error = e.what();
        return {};
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<SortDescriptor> sortKeys(const ResultsCore& results) {
    return results.state() ? results.state()->sort : std::vector<SortDescriptor>{};
}

std::optional<std::vector<std::int64_t>> listRowIdsUpTo(const ResultsCore& results, const Value& bound) {
    const auto& state = results.state();
    if (!state || state->source != detail::ResultsState::Source::list || state->sort.empty() ||
        !state->distinct.empty() || bound.isNull() || !state->compile()) {
        return std::nullopt;
    }
    const auto& s = *state;
    const auto& key = s.sort.front();
    const Property* column = s.schema->property(key.keyPath);
    if (!column || !column->isColumn() || column->type == PropertyType::link) return std::nullopt;
    // The result's own statement, its order kept, with the list's rows narrowed to those whose
    // key is within the bound: the subquery reads the key's index alone (when there is one), and
    // the list's rows are tested on the list's index before their records are read.
    const std::string head = "SELECT t0._id " + s.fromWhere + " ORDER BY ";
    if (s.selectSql.compare(0, head.size(), head) != 0) return std::nullopt;
    auto& d = s.db->impl();
    d.assertOwner();
    s.prepareRead();
    const std::string table = d.table(*s.schema).table;
    const std::string parameter = "?" + std::to_string(s.binds.size() + 1);
    const std::string sql = "SELECT t0._id " + s.fromWhere + " AND l0.value IN (SELECT _id FROM " + table + " WHERE " +
                            quoteIdentifier(column->name) + (key.ascending ? " <= " : " >= ") + parameter +
                            ") ORDER BY " + s.selectSql.substr(head.size());
    Stmt q = d.connection.prepare(sql);
    for (std::size_t i = 0; i < s.binds.size(); ++i) q.bind(static_cast<int>(i + 1), s.binds[i]);
    q.bind(static_cast<int>(s.binds.size() + 1), bound);
    std::vector<std::int64_t> ids;
    while (q.step()) ids.push_back(q.int64(0));
    return ids;
}

std::vector<std::vector<std::int64_t>> listRowIds(Database& database, std::string_view className,
                                                  const std::vector<std::int64_t>& owners,
                                                  std::string_view listProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property* property = &listOf(schema, className, listProperty);
    std::vector<std::vector<std::int64_t>> lists(owners.size());
    if (owners.empty()) return lists;
    Stmt q = d.connection.prepare("SELECT owner, value FROM " + listTableName(schema, *property) +
                                  " WHERE owner IN (SELECT value FROM json_each(?1)) ORDER BY owner, pos");
    q.bindText(1, jsonIds(owners));
    // The rows come by owner: owners given ascending, once each, are met in the same order.
    const bool ascending = std::adjacent_find(owners.begin(), owners.end(), std::greater_equal<>()) == owners.end();
    if (ascending) {
        std::size_t at = 0;
        while (q.step()) {
            const auto owner = q.int64(0);
            while (at < owners.size() && owners[at] < owner) ++at;
            if (at < owners.size() && owners[at] == owner) lists[at].push_back(q.int64(1));
        }
        return lists;
    }
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byOwner;
    while (q.step()) byOwner[q.int64(0)].push_back(q.int64(1));
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const auto it = byOwner.find(owners[i]);
        if (it != byOwner.end()) lists[i] = it->second;  // an owner named twice gets its list twice
    }
    return lists;
}

std::vector<std::size_t> listLengths(Database& database, std::string_view className,
                                     const std::vector<std::int64_t>& owners, std::string_view listProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property& property = listOf(schema, className, listProperty);
    std::vector<std::size_t> lengths(owners.size());
    if (owners.empty()) return lengths;
    // SQLite counts along the list's index: no element is read out, where loading a large list
    // to take its size read every one.
    Stmt q = d.connection.prepare("SELECT j.key, (SELECT count(*) FROM " + listTableName(schema, property) +
                                  " l WHERE l.owner = j.value) FROM json_each(?1) j");
    q.bindText(1, jsonIds(owners));
    while (q.step()) {
        const auto at = static_cast<std::size_t>(q.int64(0));
        if (at < lengths.size()) lengths[at] = static_cast<std::size_t>(q.int64(1));
    }
    return lengths;
}

std::vector<std::vector<std::int64_t>> listOwnerRowIds(Database& database, std::string_view className,
                                                       std::string_view listProperty,
                                                       const std::vector<std::int64_t>& targets) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property& property = listOf(schema, className, listProperty);
    // Each target looked up in the list's element index in ascending order, its owners put in
    // order and made unique here: SQL that did both kept a temporary b-tree of every pair.
    std::vector<std::int64_t> asked = targets;
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byTarget;
    if (!asked.empty()) {
        Stmt q = d.connection.prepare("SELECT j.value, l.owner FROM json_each(?1) j JOIN " +
                                      listTableName(schema, property) + " l ON l.value = j.value");
        q.bindText(1, jsonIds(asked));
        while (q.step()) byTarget[q.int64(0)].push_back(q.int64(1));
        for (auto& entry : byTarget) {
            auto& rows = entry.second;
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        }
    }
    std::vector<std::vector<std::int64_t>> owners;
    owners.reserve(targets.size());
    for (const auto target : targets) {
        const auto it = byTarget.find(target);
        owners.push_back(it == byTarget.end() ? std::vector<std::int64_t>() : it->second);
    }
    return owners;
}

std::int64_t rowIdOf(const Object& object) {
    return object.isManaged() && object.state() ? object.state()->rowId : 0;
}

std::vector<std::optional<std::int64_t>> firstListRowIds(Database& database, std::string_view className,
                                                         const std::vector<std::int64_t>& owners,
                                                         std::string_view listProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property& property = listOf(schema, className, listProperty);
    std::vector<std::optional<std::int64_t>> first(owners.size());
    if (owners.empty()) return first;
    // One seek per owner in the list's (owner, pos) index, instead of reading whole lists.
    Stmt q = d.connection.prepare("SELECT j.key, (SELECT l.value FROM " + listTableName(schema, property) +
                                  " l WHERE l.owner = j.value ORDER BY l.pos LIMIT 1) FROM json_each(?1) j");
    q.bindText(1, jsonIds(owners));
    while (q.step()) {
        const auto at = static_cast<std::size_t>(q.int64(0));
        if (at < first.size() && !q.isNull(1)) first[at] = q.int64(1);
    }
    return first;
}

std::vector<std::vector<Value>> rowValues(Database& database, std::string_view className,
                                          const std::vector<std::int64_t>& rows,
                                          const std::vector<std::string>& properties) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    std::string select = "SELECT j.key";
    const auto columns = scalarColumns(schema, className, properties, "t.", select);
    std::vector<std::vector<Value>> values(rows.size(), std::vector<Value>(properties.size()));
    if (rows.empty()) return values;
    Stmt q = d.connection.prepare(select + " FROM json_each(?1) j JOIN " + d.table(schema).table +
                                  " t ON t._id = j.value");
    q.bindText(1, jsonIds(rows));
    while (q.step()) {
        const auto at = static_cast<std::size_t>(q.int64(0));
        if (at >= values.size()) continue;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            values[at][c] = q.isNull(static_cast<int>(c + 1)) ? Value() : q.column(static_cast<int>(c + 1), columns[c]->type);
        }
    }
    return values;
}

std::vector<std::int64_t> linkRowIds(Database& database, std::string_view className,
                                     const std::vector<std::int64_t>& rows, std::string_view linkProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property* property = schema.property(linkProperty);
    if (!property || property->type != PropertyType::link) {
        throw Error("'" + std::string(linkProperty) + "' is not a link of " + std::string(className));
    }
    std::vector<std::int64_t> linked(rows.size(), 0);
    if (rows.empty()) return linked;
    Stmt q = d.connection.prepare("SELECT j.key, t." + detail::quoteIdentifier(property->name) + " FROM json_each(?1) j JOIN " +
                                  d.table(schema).table + " t ON t._id = j.value");
    q.bindText(1, jsonIds(rows));
    while (q.step()) {
        const auto at = static_cast<std::size_t>(q.int64(0));
        if (at < linked.size() && !q.isNull(1)) linked[at] = q.int64(1);
    }
    return linked;
}

std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> listRowIdsBetween(Database& database,
                                                                                 std::string_view className,
                                                                                 std::int64_t low, std::int64_t high,
                                                                                 std::string_view listProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property& property = listOf(schema, className, listProperty);
    std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> lists;
    Stmt q = listValuesBetween(d, schema, property, low, high);
    while (q.step()) {
        const auto owner = q.int64(0);
        if (lists.empty() || lists.back().first != owner) lists.emplace_back(owner, std::vector<std::int64_t>());
        lists.back().second.push_back(q.int64(1));
    }
    return lists;
}

std::vector<std::pair<std::int64_t, std::int64_t>> firstListRowIdsBetween(Database& database,
                                                                         std::string_view className,
                                                                         std::int64_t low, std::int64_t high,
                                                                         std::string_view listProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property& property = listOf(schema, className, listProperty);
    std::vector<std::pair<std::int64_t, std::int64_t>> first;
    Stmt q = listValuesBetween(d, schema, property, low, high);
    while (q.step()) {
        const auto owner = q.int64(0);
        if (first.empty() || first.back().first != owner) first.emplace_back(owner, q.int64(1));
    }
    return first;
}

std::vector<std::pair<std::int64_t, std::vector<Value>>> rowValuesBetween(Database& database,
                                                                         std::string_view className,
                                                                         std::int64_t low, std::int64_t high,
                                                                         const std::vector<std::string>& properties) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    std::string select = "SELECT _id";
    const auto columns = scalarColumns(schema, className, properties, "", select);
    std::vector<std::pair<std::int64_t, std::vector<Value>>> values;
    Stmt q = d.connection.prepare(select + " FROM " + d.table(schema).table + " WHERE _id >= ?1 AND _id < ?2 ORDER BY _id");
    q.bindInt(1, low);
    q.bindInt(2, high);
    while (q.step()) {
        std::vector<Value> row(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int at = static_cast<int>(c + 1);
            row[c] = q.isNull(at) ? Value() : q.column(at, columns[c]->type);
        }
        values.emplace_back(q.int64(0), std::move(row));
    }
    return values;
}

Object objectWithRowId(Database& database, std::string_view className, std::int64_t rowId) {
    auto& d = database.impl();
    return d.objectFor(d.requireSchema(className), rowId);
}

}  // namespace kartova::db
