// Single-link pass of a catalogue delta, then the one commit of the whole update.
#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"

namespace kartova {

namespace {

std::string typeText(const db::Property* key) {
    return key ? db::toString(key->type) : "none";
}

}  // namespace

void UpdateManager::updateOneToOneConnections(const ProgressBlock& progres, db::Database& realm) {
    start_ = Clock::now();
    if (oneToOneConnections_.empty()) {
        updated_.clear();
        recordOutcome(commitUpdate(realm));
        return;
    }
    if (!realm.isInWriteTransaction()) realm.beginWrite();
    const float total = static_cast<float>(oneToOneConnections_.size());
    std::size_t index = 0;
    for (const auto& [className, rows] : oneToOneConnections_) {
        const db::ObjectSchema* schema = nullptr;
        for (const db::ObjectSchema* candidate : realm.schema()) {
            if (candidate->className() == className) schema = candidate;
        }
        if (schema) {
            for (const auto& [key, links] : rows) updateOneToOneRow(links, key, *schema, realm);
        }
        updated_.push_back(className);
        const float fraction = static_cast<float>(index++) / total;
        dispatch::DispatchQueue::main().async([progres, fraction] {
            if (progres) progres(fraction);
        });
    }
    oneToOneConnections_.clear();
    // A failed commit keeps the names of the tables it could not store.
    const bool committed = commitUpdate(realm);
    if (committed) updated_.clear();
    recordOutcome(committed);
}

bool UpdateManager::commitUpdate(db::Database& realm) {
    bool committed = true;
    try {
        if (realm.isInWriteTransaction()) realm.commitWrite();
    } catch (const db::Error&) {
        committed = false;  // the transaction was rolled back: the previous catalogue stays
    }
    if (committed) {
        Manager::catalogueChanged();
        CatalogueSearchFile::catalogueWritten();
        const double seconds = start_ ? std::chrono::duration<double>(Clock::now() - *start_).count() : 0.0;
        Utilities::print("⚡ DELTAS: Update one to one connections in : " + std::to_string(seconds));
    } else {
        Utilities::print("⚡ DELTAS: Error Commiting Write");
    }
    return committed;
}

void UpdateManager::updateOneToOneRow(const std::map<std::string, std::string>& data, const std::string& propertyID,
                                      const db::ObjectSchema& schema, db::Database& realm) {
    const std::string& className = schema.className();
    const auto unusableKey = [&] {
        Utilities::print("⚡ DELTAS: can't update " + className + " unknow primary key type " +
                         typeText(schema.primaryKey()));
    };
    auto key = getRightObjectPrimaryKeyValue(schema, propertyID);
    if (!key) return unusableKey();
    db::Object record = realm.object(className, *key);
    if (record.isNull()) return;
    for (const auto& [column, linkedKeyText] : data) {
        const db::Property* property = schema.property(column);
        if (!property || property->type != db::PropertyType::link || property->targetClass.empty()) continue;
        if (cell::isBlank(linkedKeyText)) {
            record.setLink(column, db::Object());
            continue;
        }
        const db::ObjectSchema* linkedSchema = nullptr;
        for (const db::ObjectSchema* candidate : realm.schema()) {
            if (candidate->className() == property->targetClass) linkedSchema = candidate;
        }
        if (!linkedSchema) {
            Utilities::print("⚡ DELTAS: cant get schema for name: " + property->targetClass);
            return;
        }
        auto linkedKey = getRightObjectPrimaryKeyValue(*linkedSchema, linkedKeyText);
        if (!linkedKey) {
            unusableKey();
            continue;
        }
        db::Object linked = realm.object(linkedSchema->className(), *linkedKey);
        if (linked.isNull()) {
            Utilities::print("⚡ DELTAS: data out of bounds: " + className);
            continue;
        }
        record.setLink(column, linked);
    }
}

}  // namespace kartova
