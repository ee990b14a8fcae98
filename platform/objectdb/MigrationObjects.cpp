#include "objectdb/MigrationObjects.hpp"

#include "objectdb/Internal.hpp"

namespace kartova::db {

std::optional<Value> MigrationObject::oldValue(std::string_view property) const {
    for (const auto& [name, value] : oldValues) {
        if (name == property) return value;
    }
    return std::nullopt;
}

void enumerateObjects(Migration& migration, std::string_view className,
                      const std::function<void(MigrationObject&)>& visit) {
    auto& database = migration.database();
    auto& connection = database.impl().connection;
    std::vector<std::string> columns;
    {
        detail::Stmt info = connection.prepare("SELECT name FROM pragma_table_info(?1)");
        info.bindText(1, className);
        while (info.step()) columns.push_back(info.text(0));
    }
    if (columns.empty()) return;
    // Read first, visit after: the visits write to the same table.
    std::vector<std::pair<std::int64_t, MigrationObject>> objects;
    {
        detail::Stmt rows =
            connection.prepare("SELECT * FROM " + detail::quoteIdentifier(std::string(className)) + " ORDER BY _id");
        while (rows.step()) {
            std::pair<std::int64_t, MigrationObject> row;
            for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                const auto& column = columns[static_cast<std::size_t>(i)];
                if (column == "_id") {
                    row.first = rows.int64(i);
                } else {
                    row.second.oldValues.emplace_back(column, rows.stored(i));
                }
            }
            objects.push_back(std::move(row));
        }
    }
    // A base class name resolves to its stored subclass; only the type's own table counts.
    const auto* schema = database.schemaFor(className);
    if (schema && schema->className() != className) schema = nullptr;
    for (auto& [rowId, object] : objects) {
        if (schema) object.newObject = database.impl().objectFor(*schema, rowId);
        visit(object);
    }
}

}  // namespace kartova::db
