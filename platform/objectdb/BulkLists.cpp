#include "objectdb/BulkLists.hpp"

#include "objectdb/Error.hpp"
#include "objectdb/Internal.hpp"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace kartova::db {

using detail::Stmt;
using detail::listTableName;

std::vector<std::int64_t> rowIds(const ResultsCore& results) {
    if (!results.state()) return {};
    return results.state()->rowIds();
}

std::vector<std::vector<std::int64_t>> listRowIds(Database& database, std::string_view className,
                                                  const std::vector<std::int64_t>& owners,
                                                  std::string_view listProperty) {
    auto& d = database.impl();
    d.assertOwner();
    const ObjectSchema& schema = d.requireSchema(className);
    const Property* property = schema.property(listProperty);
    if (!property || property->type != PropertyType::linkList) {
        throw Error("'" + std::string(listProperty) + "' is not a list of records of " + std::string(className));
    }
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byOwner;
    if (!owners.empty()) {
        Json ids = Json::array();
        for (const auto id : owners) ids.push_back(id);
        Stmt q = d.connection.prepare("SELECT owner, value FROM " + listTableName(schema, *property) +
                                      " WHERE owner IN (SELECT value FROM json_each(?1)) ORDER BY owner, pos");
        q.bindText(1, ids.dump());
        while (q.step()) byOwner[q.int64(0)].push_back(q.int64(1));
    }
    std::vector<std::vector<std::int64_t>> lists;
    lists.reserve(owners.size());
    for (const auto owner : owners) {
        const auto it = byOwner.find(owner);
        lists.push_back(it == byOwner.end() ? std::vector<std::int64_t>() : it->second);
    }
    return lists;
}

Object objectWithRowId(Database& database, std::string_view className, std::int64_t rowId) {
    auto& d = database.impl();
    return d.objectFor(d.requireSchema(className), rowId);
}

}  // namespace kartova::db
