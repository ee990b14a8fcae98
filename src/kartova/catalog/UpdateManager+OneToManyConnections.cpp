// List-link pass of a catalogue delta: each "<Table>_<listProperty>" file adds connected records
// to, or removes them from, the owners' lists.
#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/util/CSVParser.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"

#include <vector>

namespace kartova {

namespace {

double secondsSinceStart(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string_view> nameParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('_', begin), name.size());
        if (end > begin) parts.push_back(name.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

std::string primaryKeyTypeText(const db::Property* key) {
    return key ? db::toString(key->type) : "none";
}

}  // namespace

const db::ObjectSchema* UpdateManager::getSchemaByName(std::string_view name, db::Database& realm) const {
    const auto parts = nameParts(name);
    std::string_view table = parts.empty() ? std::string_view() : parts.front();
    if (table == "Category") table = "Categories";
    for (const db::ObjectSchema* schema : realm.schema()) {
        if (schema->className() == table) return schema;
    }
    return nullptr;
}

void UpdateManager::updateOneToManyConnections(const ProgressBlock& progres, db::Database& realm) {
    const auto begin = Clock::now();
    start_ = begin;
    const CSVFiles files = getCSVFiles(PlatformDataBaseFileType::catalogUpdate());
    if (!realm.isInWriteTransaction()) realm.beginWrite();
    const auto handOver = [&] {
        updated_.clear();
        updateOneToOneConnections(progres, realm);
        Utilities::print("⚡ DELTAS: Update one to many connections in : " + std::to_string(secondsSinceStart(begin)));
    };
    if (oneToManyConnections_.empty()) {
        handOver();
        return;
    }
    const float step = files.empty() ? 0.0f : 0.1f / static_cast<float>(files.size());
    std::size_t index = 0;
    for (const std::string& name : oneToManyConnections_) {
        if (const db::ObjectSchema* schema = getSchemaByName(name, realm)) {
            const auto file = files.find(name);
            updateLinkFile(file == files.end() ? std::nullopt : std::optional(file->second), name, *schema, realm);
        } else {
            Utilities::print("⚡ DELTAS: cant get schema for name: " + name);
        }
        updated_.push_back(name);
        const float fraction = 0.1f + step * static_cast<float>(index++);
        dispatch::DispatchQueue::main().async([progres, fraction] {
            if (progres) progres(fraction);
        });
    }
    handOver();
}

void UpdateManager::updateLinkFile(const std::optional<std::filesystem::path>& filePath, const std::string& fileName,
                                   const db::ObjectSchema& schema, db::Database& realm) {
    const auto begin = Clock::now();
    if (!filePath) return;
    auto file = CSVParser::table(*filePath);
    if (!file || file->header.empty()) return;
    std::vector<Row> rows = std::move(file->rows);
    std::erase_if(rows, [](const Row& row) { return cell::isEmptyRow(row); });
    for (const Row& row : rows) updateLinkRow(cell::isDeleteRow(row), row, fileName, schema, realm);
    Utilities::print("⚡ DELTAS: One To Many Update schema -> " + schema.className() + ": " +
                     std::to_string(secondsSinceStart(begin)));
}

void UpdateManager::updateLinkRow(bool isDelete, const Row& data, const std::string& fileName,
                                  const db::ObjectSchema& schema, db::Database& realm) {
    const std::string& className = schema.className();
    const auto parts = nameParts(fileName);
    const std::string_view propertyName = parts.empty() ? std::string_view() : parts.back();
    const auto unusableKey = [&] {
        Utilities::print("⚡ DELTAS: can't update " + className + " unknow primary key type " +
                         primaryKeyTypeText(schema.primaryKey()));
    };
    auto ownerKey =
        getRightObjectPrimaryKeyValue(schema, data.empty() ? std::nullopt : std::optional<std::string_view>(data[0]));
    if (!ownerKey) return unusableKey();
    db::Object owner = realm.object(className, *ownerKey);
    if (owner.isNull()) return;
    const db::Property* property = schema.property(propertyName);
    if (!property || property->type != db::PropertyType::linkList || property->targetClass.empty()) return;
    const db::ObjectSchema* connectedSchema = getSchemaByName(property->targetClass, realm);
    if (!connectedSchema) {
        Utilities::print("⚡ DELTAS: cant get schema for name: " + fileName);
        return;
    }
    if (data.size() < 2) {
        Utilities::print("⚡ DELTAS: data out of bounds: " + className);
        return;
    }
    auto connectedKey = getRightObjectPrimaryKeyValue(*connectedSchema, data[1]);
    if (!connectedKey) return unusableKey();
    const std::string connectedText = cell::keyText(*connectedKey);
    if (connectedText == "#") {
        Utilities::print("⚡ DELTAS: Wrong connectedObjectID: " + connectedText + ")");
        return;
    }
    db::ListCore list = owner.listCore(property->name);
    db::Object connected = realm.object(connectedSchema->className(), *connectedKey);
    if (!connected.isNull()) {
        if (!isDelete) {
            list.append(connected);
        } else if (auto index = list.indexOf(connected)) {
            list.remove(*index);
        }
        return;
    }
    if (!isDelete) {
        Utilities::print("⚡ DELTAS: can't get object " + connectedSchema->className() + " with primaryKey " +
                         connectedText);
        return;
    }
    const db::Property* connectedKeyProperty = connectedSchema->primaryKey();
    if (!connectedKeyProperty || cell::isBlank(connectedKeyProperty->name) || list.isEmpty()) return;
    db::Object element = list.filter(db::Predicate::format("%K == %@", connectedKeyProperty->name, *connectedKey)).first();
    if (element.isNull()) return;
    if (auto index = list.indexOf(element)) list.remove(*index);
}

}  // namespace kartova
