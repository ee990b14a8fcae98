// Inventory rows: one cell at a time into an Inventory record, with links and promotion lists
// resolved by primary key and "@" copying the default store's inventory.
#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/CellText.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "kartova/util/CSVParser.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Date.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"
#include "objectdb/NewRows.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartova {

namespace {

constexpr std::string_view kPromotionCount = "inventoryPromotionCount";

std::string typeText(const db::Property* key) {
    return key ? db::toString(key->type) : "none";
}

const db::ObjectSchema* schemaNamed(std::string_view className, db::Database& realm) {
    for (const db::ObjectSchema* schema : realm.schema()) {
        if (schema->className() == className) return schema;
    }
    return nullptr;
}

void setPromotionCount(db::Object& object, std::int64_t count) {
    if (object.objectSchema().property(kPromotionCount)) object.setValue(kPromotionCount, db::Value(count));
}

/// The data rows of a CSV file with its header; none when there is no file, it does not read or
/// it has no header. Empty lines are dropped.
std::optional<std::pair<UpdateManager::Row, std::vector<UpdateManager::Row>>> readRows(
    const std::optional<std::filesystem::path>& filePath) {
    if (!filePath) return std::nullopt;
    auto reader = CSVParser::csv(*filePath);
    if (!reader || reader->headerRow().empty()) return std::nullopt;
    std::vector<UpdateManager::Row> rows;
    while (auto row = reader->next()) {
        if (!cell::isEmptyRow(*row)) rows.push_back(std::move(*row));
    }
    return std::pair(reader->headerRow(), std::move(rows));
}


/// The cells of a full file's new inventories as rows of the table, where a record per row is
/// filled and added: each cell takes the value the record would take from it, and only rows
/// whose cells need no record (no "#" or "@") are taken. None for a file with a column it does
/// not write as a record would (a date, a repeated column, the promotion count beside a list).
class NewInventoryRows {
public:
    static std::optional<NewInventoryRows> make(const UpdateManager::Row& headers, db::Database& realm,
                                                const UpdateManager& updater) {
        const db::ObjectSchema* schema = realm.schemaFor("Inventory");
        if (!schema) return std::nullopt;
        NewInventoryRows rows(realm, updater);
        std::vector<int> indexes;
        bool list = false;
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const db::Property* property = schema->property(headers[i]);
            if (!property) continue;
            const int index = schema->indexOf(headers[i]);
            if (std::find(indexes.begin(), indexes.end(), index) != indexes.end()) return std::nullopt;
            switch (property->type) {
            case db::PropertyType::integer:
            case db::PropertyType::boolean:
            case db::PropertyType::string:
            case db::PropertyType::doubleValue:
            case db::PropertyType::floating: break;
            case db::PropertyType::link:
                if (!property->optional) continue;
                if (property->targetClass.empty() || !realm.schemaFor(property->targetClass)) return std::nullopt;
                break;
            case db::PropertyType::linkList:
                if (property->targetClass.empty() || !realm.schemaFor(property->targetClass)) return std::nullopt;
                list = true;
                break;
            default: return std::nullopt;
            }
            if (property->primaryKey) {
                if (property->type != db::PropertyType::string || headers[i] != "inventoryId") return std::nullopt;
                rows.keyColumn_ = i;
            }
            if (headers[i] == "inventoryProductVariant") rows.variantAt_ = indexes.size();
            // How a link's or a list's cells find their records, settled once for the file.
            const bool store = property->targetClass == "Store";
            rows.columns_.push_back({i, property, property->targetClass.empty() ? nullptr : realm.schemaFor(property->targetClass),
                                     store || property->type == db::PropertyType::linkList,
                                     property->type == db::PropertyType::link && (store || property->targetClass == "Product")});
            indexes.push_back(index);
        }
        const int count = schema->indexOf(kPromotionCount);
        if (list && count >= 0) {
            if (std::find(indexes.begin(), indexes.end(), count) != indexes.end()) return std::nullopt;
            rows.countAt_ = indexes.size();
            indexes.push_back(count);
        }
        if (!rows.keyColumn_ || !rows.variantAt_) return std::nullopt;
        rows.writer_ = std::make_unique<db::NewRowWriter>(realm, "Inventory", std::move(indexes));
        return rows;
    }

    /// Inserts the row's inventory: its row id, 0 when an inventory has its key, none when the
    /// row is not one to take. Its variant goes into `marks`.
    std::optional<std::int64_t> insert(const UpdateManager::Row& row, std::vector<std::int64_t>& marks) {
        if (*keyColumn_ >= row.size()) return std::nullopt;
        for (const auto& column : columns_) {
            if (column.cell < row.size() && isKeepingCell(row[column.cell])) return std::nullopt;
        }
        const std::size_t width = columns_.size() + (countAt_ ? 1 : 0);
        values_.resize(width);
        for (auto& value : values_) value.reset();
        // Emptied, not made anew: each row's list reuses the room of the one before.
        lists_.resize(width);
        for (auto& list : lists_) list.clear();
        std::optional<std::int64_t> listed;
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            const Column& column = columns_[k];
            if (column.cell < row.size()) cellValue(row[column.cell], column, k, listed);
        }
        if (countAt_ && listed) values_[*countAt_] = db::Value(*listed);
        const auto& variant = values_[*variantAt_];
        if (variant && variant->asInt().value_or(0)) marks.push_back(*variant->asInt());
        return writer_->insert(values_, lists_);
    }

private:
    NewInventoryRows(db::Database& realm, const UpdateManager& updater) : realm_(realm), updater_(updater) {}

    // The value a new record takes from the cell into values_[k] (lists_[k] for a list), as
    // UpdateManager::setV() sets it; left empty where the record keeps its default.
    struct Column {
        std::size_t cell;
        const db::Property* property;
        const db::ObjectSchema* target;  // of a link or a list
        bool keptTargets = false;  // its records looked up once for the file (stores, promotions)
        bool keyAsText = false;    // its cell is the key as it is (a product's or a store's)
    };

    // A cell that keeps a stored record's value ("#", "@"), which a new row cannot take.
    static bool isKeepingCell(const std::string& value) { return value.size() == 1 && (value[0] == '#' || value[0] == '@'); }

    void cellValue(const std::string& value, const Column& column, std::size_t k, std::optional<std::int64_t>& listed) {
        const db::Property& property = *column.property;
        const auto blank = [&] { return cell::isBlankInventory(value); };
        const auto fromText = [&] {
            try {
                values_[k] = db::valueFromText(property, value);
            } catch (const db::Error&) {
                // Not a number: the field stays as it was.
            }
        };
        switch (property.type) {
        case db::PropertyType::integer:
            if (!property.optional) return fromText();
            values_[k] = blank() ? db::Value() : db::Value(cell::parseInteger(value));
            return;
        case db::PropertyType::doubleValue:
            if (!property.optional) return fromText();
            values_[k] = blank() ? db::Value() : db::Value(cell::parseDouble(value));
            return;
        case db::PropertyType::floating:
            if (!property.optional) fromText();
            return;
        case db::PropertyType::boolean:
            if (value == "true" || value == "false") {
                values_[k] = db::Value(value == "true");
            } else if (property.optional) {
                values_[k] = db::Value();
            }
            return;
        case db::PropertyType::string: values_[k] = db::Value(value); return;
        case db::PropertyType::link: {
            // A target that is not found leaves no link, as a blank cell does.
            const std::int64_t target = blank() ? 0 : linkedRow(column, value, true);
            values_[k] = target ? db::Value(target) : db::Value();
            return;
        }
        case db::PropertyType::linkList: {
            listed = 0;
            if (value.empty() || value == "[]") return;
            std::string text;
            text.reserve(value.size());
            for (char c : value) {
                if (c != '"') text.push_back(c);
            }
            const auto first = text.find_first_not_of("[]");
            text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of("[]") - first + 1);
            std::size_t begin = 0;
            while (begin <= text.size()) {
                const std::size_t end = std::min(text.find(',', begin), text.size());
                const std::string piece = text.substr(begin, end - begin);
                begin = end + 1;
                if (const std::int64_t target = linkedRow(column, piece, false)) {
                    lists_[k].push_back(target);
                    ++*listed;
                }
            }
            return;
        }
        default: return;
        }
    }

    // The row of the record a link's (or a list's) cell names, 0 for none, as setInventoryLink()
    // and setInventoryList() look it up and log what they miss; known ones from earlier rows.
    std::int64_t linkedRow(const Column& column, const std::string& value, bool link) {
        const db::Property& property = *column.property;
        // A file names its stores and promotions again and again: those are looked up once.
        auto* known = column.keptTargets ? &targets_[property.targetClass] : nullptr;
        if (known) {
            if (auto found = known->find(value); found != known->end()) return found->second;
        }
        std::int64_t row = 0;
        const db::ObjectSchema& schema = *column.target;
        if (column.keyAsText) {
            row = writer_->rowOfKey(schema, db::Value(value));
        } else if (auto key = updater_.getRightObjectPrimaryKeyValue(schema, value)) {
            row = writer_->rowOfKey(schema, *key);
            if (!row && link) Utilities::print("⚡ DELTAS: data out of bounds: Inventory");
            if (!row && !link) Utilities::print("⚡ DELTAS: can't find object of " + property.name + " with id " + value);
        } else {
            Utilities::print("⚡ DELTAS: can't update Inventory unknow primary key type " + typeText(schema.primaryKey()));
        }
        if (known) known->emplace(value, row);
        return row;
    }

    db::Database& realm_;
    const UpdateManager& updater_;
    std::vector<Column> columns_;
    std::optional<std::size_t> keyColumn_;
    std::optional<std::size_t> variantAt_;  // among the columns
    std::optional<std::size_t> countAt_;    // the promotion count, after the columns
    std::unique_ptr<db::NewRowWriter> writer_;
    std::vector<std::optional<db::Value>> values_;
    std::vector<std::vector<std::int64_t>> lists_;
    std::map<std::string, std::map<std::string, std::int64_t, std::less<>>, std::less<>> targets_;
};
}  // namespace

void UpdateManager::addNewInventories(std::vector<db::Object>& created, const std::vector<std::optional<std::string_view>>& keys,
                                      db::Database& realm) {
    // The key of each was looked up when its row came and found nowhere, and rows of one key
    // fill one record: each is inserted without a second look-up. One whose key is not the one
    // looked up (its key cell "#", say) is merged by its key as before, after them.
    std::vector<db::Object*> merged;
    for (std::size_t i = 0; i < created.size(); ++i) {
        db::Object& inventory = created[i];
        const db::Value key = inventory.value("inventoryId");
        const bool lookedUp = i < keys.size() && keys[i] && key.is<std::string>() && key.asString() == *keys[i];
        if (lookedUp) {
            realm.add(inventory, db::UpdatePolicy::error);
        } else {
            merged.push_back(&inventory);
        }
    }
    for (db::Object* inventory : merged) realm.add(*inventory, db::UpdatePolicy::all);
}

void UpdateManager::insertInventory(const std::string& storeId, CompletionBlock completionBlock) {
    queue_->async([self = shared_from_this(), storeId, completionBlock = std::move(completionBlock)] {
        self->runInventoryFile(true, storeId, completionBlock);
    });
}

void UpdateManager::updateInventoryStore(const std::string& storeId, CompletionBlock completionBlock) {
    queue_->async([self = shared_from_this(), storeId, completionBlock = std::move(completionBlock)] {
        self->runInventoryFile(false, storeId, completionBlock);
    });
}

void UpdateManager::runInventoryFile(bool fullFile, const std::string& storeId,
                                     const CompletionBlock& completionBlock) {
    const Manager::CataloguePreparationScope preparing(preparationKind());
    const auto begin = Clock::now();
    const auto report = [&completionBlock](bool success) {
        dispatch::DispatchQueue::main().async([completionBlock, success] {
            if (completionBlock) completionBlock(success);
        });
    };
    const CSVFiles files = getCSVFiles(fullFile ? PlatformDataBaseFileType::inventory(storeId)
                                                : PlatformDataBaseFileType::inventoryUpdate(storeId));
    const auto file = files.empty() ? std::nullopt : std::optional(files.begin()->second);
    auto realm = makeSilenceConnection();
    if (!realm) {
        Utilities::print("⚡ DELTAS: Failed to connect realm, ABORT UPDATES!!");
        return report(false);
    }
    try {
        if (!realm->isInWriteTransaction()) realm->beginWrite();
        fileStores_.emplace();
        if (fullFile) {
            insertInventoryFile(file, *realm);
        } else {
            updateInventoryFile(file, *realm);
        }
        fileStores_.reset();
        realm->commitWrite();
    } catch (const std::exception& error) {
        // Nothing of the file is kept: the store's previous inventory stays in place.
        fileStores_.reset();
        if (realm->isInWriteTransaction()) realm->cancelWrite();
        Utilities::printError(error, "inventory file");
        Utilities::print(fullFile ? "⚡ Error while Inserting Inventory" : "⚡ DELTAS: Failed to update Inventories");
        realm.reset();
        return report(false);
    }
    Manager::catalogueChanged();
    CatalogueSearchFile::catalogueWritten();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    Utilities::print("⚡ DELTAS: Time to update Inventory: " + std::to_string(seconds));
    // Reported after the connection is let go (closed, unless a switch holds it for its next
    // passes): nothing of the pass outlives its completion.
    realm.reset();
    report(true);
}

void UpdateManager::insertInventoryFile(const std::optional<std::filesystem::path>& filePath, db::Database& realm) {
    if (!filePath) return;
    auto reader = CSVParser::csv(*filePath);
    if (!reader || reader->headerRow().empty()) return;
    const Row headers = reader->headerRow();
    const auto idColumn = std::find(headers.begin(), headers.end(), "inventoryId");
    const std::size_t idIndex = static_cast<std::size_t>(idColumn - headers.begin());
    const db::ObjectSchema* schema = realm.schemaFor("Inventory");
    if (!schema) throw db::Error("the catalogue has no Inventory table");
    // Rows whose key cell does not give their key ("#", say), one record per cell text as the
    // rows give them, merged by key after the others.
    std::vector<db::Object> merged;
    std::map<std::string, std::size_t, std::less<>> mergedByCell;
    std::vector<std::int64_t> marks;  // the variants, marked together once the rows are in
    auto newRows = NewInventoryRows::make(headers, realm, *this);
    // Row by row as the file is read: a store's file is most of the catalogue's variants.
    while (auto next = reader->next()) {
        const Row& row = *next;
        if (cell::isEmptyRow(row)) continue;
        const bool hasId = idIndex < headers.size() && idIndex < row.size();
        const auto knownCell = hasId ? mergedByCell.find(row[idIndex]) : mergedByCell.end();
        // A stored inventory is filled in place, so "#" and missing cells keep its values; a row
        // before it with the same key stored it already. Most rows are new: each is filled as a
        // new record and inserted unless its key is stored, without a look-up of the key first.
        const auto fillStored = [&]() {
            db::Object stored = realm.object("Inventory", db::Value(row[idIndex]));
            if (!stored.isNull()) fillInventory(stored, row, headers, realm, idIndex, &marks);
            return !stored.isNull();
        };
        if (knownCell != mergedByCell.end()) {
            if (!fillStored()) fillInventory(merged[knownCell->second], row, headers, realm, idIndex, &marks);
            continue;
        }
        if (newRows && knownCell == mergedByCell.end()) {
            // A row that needs no record goes in as a row; one whose key is stored fills that.
            if (const auto inserted = newRows->insert(row, marks)) {
                if (*inserted == 0) fillStored();
                continue;
            }
        }
        db::Object inventory(*schema);
        fillInventory(inventory, row, headers, realm, std::nullopt, &marks);
        // Added at once: a new record held until the end would keep its variant's in memory.
        const db::Value key = inventory.value("inventoryId");
        const bool keyedByCell = hasId && key.is<std::string>() && key.asString() == row[idIndex];
        if (keyedByCell && realm.addUnlessKeyTaken(inventory)) continue;
        // The stored record takes the row's cells instead (and the variant the new one marked,
        // which the same cell gives it).
        if (hasId && fillStored()) continue;
        if (hasId) mergedByCell.emplace(row[idIndex], merged.size());
        merged.push_back(std::move(inventory));
    }
    for (db::Object& inventory : merged) realm.add(inventory, db::UpdatePolicy::all);
    markVariantRowsForReset(std::move(marks), realm);
}

void UpdateManager::updateInventoryFile(const std::optional<std::filesystem::path>& filePath, db::Database& realm) {
    auto content = readRows(filePath);
    if (!content) return;
    const auto& [headers, rows] = *content;
    std::vector<db::Object> created;
    std::vector<std::optional<std::string_view>> keys;  // the key each was looked up by
    std::unordered_map<std::string_view, std::size_t> pending;  // new inventories by key, the rows' own texts
    std::vector<std::string> deletes;
    std::vector<std::int64_t> marks;  // the variants, marked together once the rows are in
    for (const Row& row : rows) {
        if (cell::isDeleteRow(row)) {
            deletes.push_back(row.front());
            continue;
        }
        if (auto known = pending.find(row.front()); known != pending.end()) {
            fillInventory(created[known->second], row, headers, realm, kUpdateKeyColumn, &marks);
            continue;
        }
        db::Object inventory = updateInventory(row, headers, realm, row.front(), &marks);
        if (!inventory.isManaged()) {
            pending.emplace(row.front(), created.size());
            created.push_back(std::move(inventory));
            keys.push_back(row.front());
        }
    }
    addNewInventories(created, keys, realm);
    markVariantRowsForReset(std::move(marks), realm);
    // Upserts first, whatever the order of the rows.
    if (!deletes.empty()) {
        auto selected = realm.objects("Inventory").filter("inventoryId IN %@", deletes);
        markVariantsForReset(selected);
        selected.deleteAll();
    }
}

std::size_t UpdateManager::markVariantsForReset(const db::ResultsCore& inventories) {
    // One statement: the inventories' variants still marked done (a store's inventories are
    // most of the catalogue's variants).
    return db::setValueOfLinkedRows(inventories, "inventoryProductVariant", "productVariantIsUpdated", db::Value(false));
}

std::size_t UpdateManager::markVariantRowsForReset(std::vector<std::int64_t> variants, db::Database& realm) {
    std::sort(variants.begin(), variants.end());
    variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
    if (!variants.empty() && variants.front() == 0) variants.erase(variants.begin());
    db::setValueOfRows(realm, "ProductVariant", variants, "productVariantIsUpdated", db::Value(false));
    return variants.size();
}

bool UpdateManager::isInventoryExist(const std::string& storeId) {
    auto realm = makeSilenceConnection();
    if (!realm) return false;
    realm->refresh();
    return realm->objects("Inventory").filter("inventoryStore.storeId == %@", storeId).count() > 0;
}

db::Object UpdateManager::updateInventory(const Row& data, const Row& headers, db::Database& realm,
                                          const std::string& inventoryId, std::vector<std::int64_t>* marks) {
    db::Object inventory = realm.object("Inventory", db::Value(inventoryId));
    const bool stored = !inventory.isNull();
    if (!stored) {
        const db::ObjectSchema* schema = schemaNamed("Inventory", realm);
        if (!schema) throw db::Error("the catalogue has no Inventory table");
        inventory = db::Object(*schema);
        inventory.setValue("inventoryId", db::Value(inventoryId));
    }
    fillInventory(inventory, data, headers, realm, stored ? std::optional(kUpdateKeyColumn) : std::nullopt, marks);
    return inventory;
}

void UpdateManager::fillInventory(db::Object& inventory, const Row& data, const Row& headers, db::Database& realm,
                                  std::optional<std::size_t> keyColumn, std::vector<std::int64_t>* marks) {
    for (std::size_t i = 0; i < headers.size() && i < data.size(); ++i) {
        // A stored record keeps its key.
        if (data[i] == "#" || (keyColumn && (i == *keyColumn || headers[i] == "inventoryId"))) continue;
        setV(data[i], headers[i], inventory, realm);
    }
    db::Object variant = inventory.linkedObject("inventoryProductVariant");
    if (variant.isNull()) return;
    if (marks) {
        marks->push_back(db::rowIdOf(variant));
    } else {
        variant.setValue("productVariantIsUpdated", db::Value(false));
    }
}

std::optional<std::string> UpdateManager::setV(const std::string& value, const std::string& key, db::Object& object,
                                               db::Database& realm) {
    if (value == "@") {
        copyFromDefaultStore(key, object, realm);
        return std::nullopt;
    }
    const db::Property* property = object.objectSchema().property(key);
    if (!property) return std::nullopt;
    const auto writeFromText = [&] {
        try {
            object.setValueFromText(key, value);
        } catch (const db::Error&) {
            // Not a number: the field stays as it was.
        }
    };
    const bool blank = cell::isBlankInventory(value);
    std::optional<std::string> linkedProductId;
    switch (property->type) {
    case db::PropertyType::integer:
        if (!property->optional) {
            writeFromText();
        } else {
            object.setValue(key, blank ? db::Value() : db::Value(cell::parseInteger(value)));
        }
        break;
    case db::PropertyType::boolean:
        if (value == "true" || value == "false") {
            object.setValue(key, db::Value(value == "true"));
        } else if (property->optional) {
            object.setValue(key, db::Value());
        }
        break;
    case db::PropertyType::string: object.setValue(key, db::Value(value)); break;
    case db::PropertyType::doubleValue:
        if (!property->optional) {
            writeFromText();
        } else {
            object.setValue(key, blank ? db::Value() : db::Value(cell::parseDouble(value)));
        }
        break;
    case db::PropertyType::floating:
        if (!property->optional) writeFromText();
        break;
    case db::PropertyType::date:
        if (!property->optional) {
            static const foundation::DateFormatter formatter(foundation::DateFormats::iso8601Milliseconds);
            if (auto date = formatter.parse(value)) object.setValue(key, db::Value(db::Date{date->secondsSince1970}));
        }
        break;
    case db::PropertyType::link:
        if (property->optional) setInventoryLink(value, *property, object, realm, linkedProductId);
        break;
    case db::PropertyType::linkList: setInventoryList(value, *property, object, realm); break;
    default: break;
    }
    return linkedProductId;
}

void UpdateManager::copyFromDefaultStore(const std::string& key, db::Object& object, db::Database& realm) {
    if (!object.objectSchema().isOrExtends("Inventory")) return;
    db::Object variant = object.linkedObject("inventoryProductVariant");
    if (variant.isNull()) return;
    db::Object product = variant.backlinksCore("product").first();
    if (product.isNull()) return;
    const std::string defaultStoreId =
        Manager::defaultsGetString(Platform::Realm::K_default_store_id, DataStorageIdentificators::platform, true);
    const std::string templateId = product.value("productId").asString() + "_" + defaultStoreId;
    db::Object source = realm.object("Inventory", db::Value(templateId));
    if (source.isNull()) return;
    const db::Property* property = source.objectSchema().property(key);
    if (!property || !object.objectSchema().property(key)) return;
    if (property->isScalar()) {
        db::Value copied = source.value(key);
        if (!copied.isNull()) object.setValue(key, copied);
    } else if (property->type == db::PropertyType::link) {
        db::Object linked = source.linkedObject(key);
        if (!linked.isNull()) object.setLink(key, linked);
    } else if (property->type == db::PropertyType::linkList) {
        const db::ListCore from = source.listCore(key);
        const db::ListCore to = object.listCore(key);
        to.removeAll();
        for (std::size_t i = 0, n = from.count(); i < n; ++i) to.append(from.objectAt(i));
    }
    if (key == "inventoryPromotions" && object.objectSchema().property(kPromotionCount)) {
        object.setValue(kPromotionCount, source.value(kPromotionCount));
    }
}

void UpdateManager::setInventoryLink(const std::string& value, const db::Property& property, db::Object& object,
                                     db::Database& realm, std::optional<std::string>& linkedProductId) {
    if (cell::isBlankInventory(value)) {
        object.setLink(property.name, db::Object());
        return;
    }
    if (property.targetClass.empty()) return;
    if (property.targetClass == "Product") {
        db::Object product = realm.object("Product", db::Value(value));
        if (product.isNull()) return;
        object.setLink(property.name, product);
        linkedProductId = product.value("productId").asString();
        return;
    }
    if (property.targetClass == "Store") {
        if (!fileStores_) {
            object.setLink(property.name, realm.object("Store", db::Value(value)));
            return;
        }
        auto known = fileStores_->find(value);
        if (known == fileStores_->end()) known = fileStores_->emplace(value, realm.object("Store", db::Value(value))).first;
        object.setLink(property.name, known->second);
        return;
    }
    const db::ObjectSchema* linkedSchema = schemaNamed(property.targetClass, realm);
    if (!linkedSchema) {
        Utilities::print("⚡ DELTAS: cant get schema for name: " + property.targetClass);
        return;
    }
    auto key = getRightObjectPrimaryKeyValue(*linkedSchema, value);
    if (!key) {
        Utilities::print("⚡ DELTAS: can't update " + object.objectSchema().className() + " unknow primary key type " +
                         typeText(linkedSchema->primaryKey()));
        return;
    }
    db::Object linked = realm.object(linkedSchema->className(), *key);
    if (linked.isNull()) {
        Utilities::print("⚡ DELTAS: data out of bounds: " + object.objectSchema().className());
        return;
    }
    object.setLink(property.name, linked);
}

void UpdateManager::setInventoryList(const std::string& value, const db::Property& property, db::Object& object,
                                     db::Database& realm) {
    const db::ListCore list = object.listCore(property.name);
    if (value.empty() || value == "[]") {
        list.removeAll();
        setPromotionCount(object, 0);
        return;
    }
    if (property.targetClass.empty()) return;
    const db::ObjectSchema* linkedSchema = schemaNamed(property.targetClass, realm);
    if (!linkedSchema) {
        Utilities::print("⚡ DELTAS: cant get schema for name: " + property.targetClass);
        return;
    }
    std::string text;
    text.reserve(value.size());
    for (char c : value) {
        if (c != '"') text.push_back(c);
    }
    const auto first = text.find_first_not_of("[]");
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of("[]") - first + 1);

    list.removeAll();
    std::int64_t appended = 0;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string piece = text.substr(begin, end - begin);
        begin = end + 1;
        auto key = getRightObjectPrimaryKeyValue(*linkedSchema, piece);
        if (!key) {
            Utilities::print("⚡ DELTAS: can't update " + object.objectSchema().className() +
                             " unknow primary key type " + typeText(linkedSchema->primaryKey()));
            continue;
        }
        db::Object linked = realm.object(linkedSchema->className(), *key);
        if (linked.isNull()) {
            Utilities::print("⚡ DELTAS: can't find object of " + property.name + " with id " + piece);
            continue;
        }
        list.append(linked);
        ++appended;
    }
    setPromotionCount(object, appended);
}

}  // namespace kartova
