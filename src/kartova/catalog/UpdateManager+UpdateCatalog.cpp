// Table pass of a catalogue delta: every table's CSV file is applied (deletes, then upserts),
// link cells and list-link files are collected for the link passes.
#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/CellText.hpp"
#include "kartova/util/CSVParser.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Date.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/NewRows.hpp"
#include "objectdb/PackedRows.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/Results.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kartova {

// How a column's cells are read, worked out from its property once for all its rows.
// Named, not file-local: the file's columns (a member type of the manager) hold it.
namespace update_detail {

enum class CellRead : std::uint8_t {
    key,           // the key's column: not a cell of the row's values
    text,          // a text property's: a view of the file's text
    optionalText,  // as text, a blank one null
    integer,       // a non-optional integer property's: read as it stands (plainCell) where it can be
    decimal,       // as integer, for a non-optional double or float property
    boolean,       // as integer, for a Boolean property
    other,         // any other (cellValue), a cell that names no scalar kept as a link
};

}  // namespace update_detail

using update_detail::CellRead;

namespace {

constexpr const char* kInventoryClass = "Inventory";
// How many rows ahead of the one being written its cells, then their texts, are fetched.
constexpr std::size_t kFetchCellsAhead = 12;
constexpr std::size_t kFetchTextsAhead = 6;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const foundation::DateFormatter& iso8601Formatter() {
    static const foundation::DateFormatter formatter(foundation::DateFormats::iso8601Milliseconds);
    return formatter;
}

// The value a cell gives a scalar property (none: the property keeps its value); false for a
// link cell (kept for the one-to-one pass) or a date that does not read.
bool cellValue(std::string_view value, const db::Property& property, const db::ObjectSchema& schema,
               std::optional<db::Value>& out) {
    const auto fromText = [&] {
        try {
            out = db::valueFromText(property, value);
        } catch (const db::Error& error) {
            // A cell that is not a number leaves a non-optional number as it was.
            Utilities::print("⚡ DELTAS: can't set " + property.name + " of " + schema.className() + ": " +
                             error.message());
        }
    };
    switch (property.type) {
    case db::PropertyType::integer:
        if (!property.optional) {
            fromText();
        } else if (cell::isBlank(value)) {
            out = db::Value();
        } else {
            out = db::Value(cell::parseInteger(value));
        }
        return true;
    case db::PropertyType::boolean:
        if (value == "true" || value == "false") {
            out = db::Value(value == "true");
        } else if (property.optional) {
            out = db::Value();
        }
        return true;
    case db::PropertyType::string:
        if (property.optional && cell::isBlank(value)) {
            out.emplace();
        } else {
            out.emplace(std::string(value));
        }
        return true;
    case db::PropertyType::doubleValue:
    case db::PropertyType::floating:
        if (!property.optional) {
            fromText();
        } else if (cell::isBlank(value)) {
            out = db::Value();
        } else {
            out = db::Value(cell::parseDouble(value));
        }
        return true;
    case db::PropertyType::date:
        if (property.optional) return true;
        if (auto date = iso8601Formatter().parse(value)) {
            out = db::Value(db::Date{date->secondsSince1970});
            return true;
        }
        return false;
    case db::PropertyType::link: return false;
    default: return true;
    }
}

// A cell given a number or Boolean: assigned in place where it holds one of the same kind
// already (the last row's), as the rows of one column mostly give it.
template <class T>
void setCell(db::KeyedRowWriter::Cell& cell, T value) {
    if (auto* held = std::get_if<T>(&cell)) {
        *held = value;
    } else {
        cell.emplace<T>(value);
    }
}

// A plain number or Boolean cell read as it stands into the row's cell, as cellValue() reads
// it: the writer compares and binds it with no value made of it. False for any other (a blank,
// a sign, an optional number), which cellValue() reads.
bool plainCell(std::string_view text, CellRead how, db::KeyedRowWriter::Cell& cell) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    switch (how) {
    case CellRead::integer: {
        std::int64_t n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        if (error != std::errc() || end != last) return false;
        setCell<std::int64_t>(cell, n);
        return true;
    }
    case CellRead::decimal: {
        double n = 0;
        if (!cell::readShortDecimal(text, n)) {
            const auto [end, error] = std::from_chars(first, last, n);
            if (error != std::errc() || end != last || (n != 0 && !std::isnormal(n))) return false;
        }
        setCell<double>(cell, n);
        return true;
    }
    case CellRead::boolean:
        if (text != "true" && text != "false") return false;
        setCell<bool>(cell, text == "true");
        return true;
    default: return false;
    }
}

// The update's thread takes its memory (the connection's page cache above all: up to 64 MB of
// pages of a few kilobytes each) from a heap of its own, which glibc maps a page or two at a time
// as it grows, one system call each (thousands in an update), where the main thread's heap grows
// by 128 KB steps. The heap is grown once, in steps of just under the size that glibc maps apart
// from the heap, and kept grown for the thread's life: every block but the last is handed back
// for the updates' own allocations, the last held so that the heap is not given back to the
// system between updates (to be grown a page at a time again). Pages no update touched are
// never taken from the system.
class HeapReservation {
public:
    explicit HeapReservation(std::size_t bytes) {
        constexpr std::size_t kStep = 120 * 1024;
        blocks_.reserve(bytes / kStep + 1);
        for (std::size_t taken = 0; taken < bytes; taken += kStep) {
            void* block = std::malloc(kStep);
            if (!block) break;
            blocks_.push_back(block);
        }
        for (std::size_t i = 0; i + 1 < blocks_.size(); ++i) std::free(blocks_[i]);
    }
    ~HeapReservation() {
        if (!blocks_.empty()) std::free(blocks_.back());
    }
    HeapReservation(const HeapReservation&) = delete;
    HeapReservation& operator=(const HeapReservation&) = delete;

private:
    std::vector<void*> blocks_;
};

constexpr std::size_t kReservedHeapBytes = 64u << 20;

}  // namespace

// How the cells of each column of a table's file apply, worked out once for all its rows.
struct UpdateManager::FileColumns {
    const db::ObjectSchema* schema = nullptr;
    const db::Property* key = nullptr;
    Row names;  // the header
    std::vector<int> scalars;  // property indexes, by place; a column named twice has one place
    // Per column of the header: how its cells are read, its place among the scalar properties
    // the file sets (-1 for none: the key, a link, a list, no property) and the property it
    // names (null for none), side by side: each row's cells are read through them.
    using Read = CellRead;
    struct Column {
        Read read = Read::other;
        int slot = -1;
        const db::Property* property = nullptr;
    };
    std::vector<Column> read;
    // The row being applied: its scalars' cells by place, reused from row to row (a text
    // property's cell a view of the file's text), and the row that last set each.
    mutable std::vector<db::KeyedRowWriter::Cell> cells;
    mutable std::vector<std::size_t> setBy;
    mutable std::size_t rowsRead = 0;

    FileColumns(const Row& headers, const db::ObjectSchema& table)
        : schema(&table), key(table.primaryKey()), names(headers) {
        read.reserve(headers.size());
        for (const std::string& column : headers) {
            const int index = table.indexOf(column);
            const db::Property* p = index < 0 ? nullptr : &table.properties()[static_cast<std::size_t>(index)];
            int place = -1;
            if (p && p != key && p->isScalar()) {
                const auto known = std::find(scalars.begin(), scalars.end(), index);
                place = static_cast<int>(known - scalars.begin());
                if (known == scalars.end()) scalars.push_back(index);
            }
            Read how = Read::other;
            if (p && p == key) {
                how = Read::key;
            } else if (p && place >= 0 && p->type == db::PropertyType::string) {
                how = p->optional ? Read::optionalText : Read::text;
            } else if (p && place >= 0 && p->type == db::PropertyType::boolean) {
                how = Read::boolean;
            } else if (p && place >= 0 && !p->optional && p->type == db::PropertyType::integer) {
                how = Read::integer;
            } else if (p && place >= 0 && !p->optional &&
                       (p->type == db::PropertyType::doubleValue || p->type == db::PropertyType::floating)) {
                how = Read::decimal;
            }
            read.push_back({how, place, p});
        }
        cells.resize(scalars.size());
        setBy.assign(scalars.size(), 0);
    }
};

void UpdateManager::runCatalogUpdate(const PlatformDataBaseFileType& type, const ProgressBlock& progres,
                                     const SuccessBlock& successBlock) {
    const Manager::CataloguePreparationScope preparing;
    static thread_local const HeapReservation heap(kReservedHeapBytes);
    start_ = Clock::now();
    outcome_.reset();
    // The completion is the update's very last act: a caller that goes on from it (or a test
    // that ends there) finds no work, log line or open connection of the update left behind.
    const auto report = [&successBlock](bool success) {
        dispatch::DispatchQueue::main().async([successBlock, success] {
            if (successBlock) successBlock(success, std::nullopt);
        });
    };
    const CSVFiles files = getCSVFiles(type);
    auto realm = makeSilenceConnection();
    if (!realm) {
        Utilities::print("⚡ DELTAS: Failed to connect realm, ABORT UPDATES!!");
        report(false);
        return;
    }
    try {
        const auto schemas = realm->schema();
        classesTotal_ = static_cast<std::int64_t>(schemas.size());
        if (!realm->isInWriteTransaction()) realm->beginWrite();
        // The store pass that follows every catalogue update packs the filter tree's product
        // data again, with the stock it writes: this long write is not made longer by it.
        if (type.kind == PlatformDataBaseFileType::Kind::catalogUpdate) db::leavePackedRowsStale(*realm);
        const float share = 1.0f / static_cast<float>(schemas.size() ? schemas.size() : 1);
        for (std::size_t i = 0; i < schemas.size(); ++i) {
            const db::ObjectSchema& schema = *schemas[i];
            const std::string baseName = catalogFileBaseName(schema.className());
            for (const db::Property* list : getOneToManyConnections(schema)) {
                oneToManyConnections_.insert(baseName + "_" + list->name);
            }
            const auto file = files.find(baseName);
            updateTableFile(file == files.end() ? std::nullopt : std::optional(file->second), schema, *realm);
            ++classesUpdated_;
            updated_.push_back(schema.className());
            const float fraction = share * static_cast<float>(i);
            dispatch::DispatchQueue::main().async([progres, fraction] {
                if (progres) progres(fraction);
            });
        }
        // Every table is done (a missing file counts as done): hand over inside the same
        // transaction.
        updated_.clear();
        classesUpdated_ = 0;
        classesTotal_ = 0;
        updateOneToManyConnections(progres, *realm);
    } catch (const std::exception& error) {
        abandonUpdate(*realm, error);
    }
    realm.reset();
    const bool success = outcome_.value_or(false);
    outcome_.reset();
    report(success);
}

void UpdateManager::updateTableFile(const std::optional<std::filesystem::path>& filePath,
                                    const db::ObjectSchema& schema, db::Database& realm) {
    const auto begin = Clock::now();
    if (!filePath) return;
    // Every row is kept before any is applied: the file is parsed once, a bad row refusing it
    // whole, its cells read where the text holds them.
    const auto file = CSVParser::cells(*filePath);
    if (!file || file->header().empty()) return;
    const Row headers(file->header().begin(), file->header().end());
    std::vector<Cells> rows;
    rows.reserve(file->size());
    for (std::size_t i = 0; i < file->size(); ++i) {
        if (!cell::isEmptyRow((*file)[i])) rows.push_back((*file)[i]);
    }
    const auto strings = [](Cells row) { return Row(row.begin(), row.end()); };

    std::vector<Row> deletes;
    for (const Cells row : rows) {
        if (cell::isDeleteRow(row)) deletes.push_back(strings(row));
    }
    if (!deletes.empty()) deleteRows(deletes, schema, realm);

    const std::string& className = schema.className();
    const FileColumns columns(headers, schema);
    if (className == kInventoryClass) {
        std::vector<Row> inventories;
        inventories.reserve(rows.size());
        for (const Cells row : rows) inventories.push_back(strings(row));
        inventoryUpdate(inventories, headers, realm);
    } else if (!columns.key) {
        for (const Cells row : rows) {
            if (!cell::isDeleteRow(row)) {
                Utilities::print("⚡ DELTAS: can't update " + className + " with out primary key");
            }
        }
    } else {
        if (!realm.isInWriteTransaction()) realm.beginWrite();
        db::KeyedRowWriter writer(realm, className, columns.scalars);
        std::map<std::string, std::map<std::string, std::string>> links;
        const auto keepLinks = [&](Cells row, UpsertResult& result) {
            // Rows of a key apply in file order: a later row's link cell replaces an earlier one.
            if (result.links.empty()) return;
            auto& rowLinks = links[std::string(row.front())];
            for (auto& [column, text] : result.links) rowLinks[column] = std::move(text);
        };
        // Every key looked up first, from the key's index alone; the stored records are then
        // read and written in the order they are stored (rows of one key in file order): the
        // table's pages are visited in turn instead of at random, which a large catalogue's
        // page cache does not hold.
        std::vector<std::pair<std::int64_t, std::size_t>> stored;  // row id, place in the file
        std::vector<std::pair<std::size_t, db::Value>> newKeys;  // place in the file, key: the new rows
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Cells row = rows[i];
            if (cell::isDeleteRow(row)) continue;
            // A text key is looked up as the file gives it: a value is made of it for a new row.
            const bool textKey = columns.key->type == db::PropertyType::string && !row.empty();
            if (const std::int64_t rowId = textKey ? writer.rowOf(row.front()) : 0) {
                stored.emplace_back(rowId, i);
                continue;
            }
            auto key = rowKey(row, columns);
            if (!key) continue;
            if (const std::int64_t rowId = textKey ? 0 : writer.rowOf(*key)) {
                stored.emplace_back(rowId, i);
            } else {
                newKeys.emplace_back(i, std::move(*key));
            }
        }
        std::sort(stored.begin(), stored.end());
        // Out of file order, the rows' cells are far apart in memory: those of the rows a few
        // places ahead are fetched while this one is written (first a row's cells, then their
        // texts).
        const auto fetchAhead = [&](std::size_t at) {
            if (at + kFetchCellsAhead < stored.size()) {
                const Cells ahead = rows[stored[at + kFetchCellsAhead].second];
                const char* cells = reinterpret_cast<const char*>(ahead.data());
                const std::size_t bytes = ahead.size() * sizeof(std::string_view);
                for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(cells + offset);
            }
            if (at + kFetchTextsAhead < stored.size()) {
                const Cells ahead = rows[stored[at + kFetchTextsAhead].second];
                const char* text = ahead.front().data();
                const char* const last = ahead.back().data() + ahead.back().size();
                for (; text < last; text += 64) __builtin_prefetch(text);
            }
        };
        {
            // One batch: the table's triggers make no note per row, the writer does.
            db::KeyedRowWriter::Batch batch(writer);
            for (std::size_t at = 0; at < stored.size(); ++at) {
                fetchAhead(at);
                const auto& [rowId, place] = stored[at];
                UpsertResult result = readCells(rows[place], columns);
                batch.writeCells(rowId, columns.cells);
                keepLinks(rows[place], result);
            }
        }
        // The new records: a key repeated within the file sets the values its first row gave
        // (the last value of each cell wins), as it would a stored record's.
        std::map<std::string, std::size_t> pending;  // by key text: place among the new rows
        std::vector<std::vector<std::optional<db::Value>>> created;  // the key, then the scalars by place
        for (auto& [i, key] : newKeys) {
            UpsertResult result = readCells(rows[i], columns);
            auto [known, isNew] = pending.emplace(cell::keyText(key), created.size());
            if (isNew) {
                created.emplace_back(columns.cells.size() + 1);
                created.back().front() = std::move(key);
            }
            // The record's values outlive the file's text: a text is copied here.
            auto& values = created[known->second];
            for (std::size_t k = 0; k < columns.cells.size(); ++k) {
                auto& cell = columns.cells[k];
                if (auto* value = std::get_if<db::Value>(&cell)) {
                    values[k + 1] = std::move(*value);
                } else if (const auto* text = std::get_if<std::string_view>(&cell)) {
                    values[k + 1] = db::Value(*text);
                } else if (const auto* integer = std::get_if<std::int64_t>(&cell)) {
                    values[k + 1] = db::Value(*integer);
                } else if (const auto* number = std::get_if<double>(&cell)) {
                    values[k + 1] = db::Value(*number);
                } else if (const auto* flag = std::get_if<bool>(&cell)) {
                    values[k + 1] = db::Value(*flag);
                }
            }
            keepLinks(rows[i], result);
        }
        // Each goes in as a row of its values, no record made of it. Their keys were looked up
        // when their rows came and found nowhere: a key stored since refuses the file.
        if (!created.empty()) {
            std::vector<int> properties{columns.schema->primaryKeyIndex()};
            properties.insert(properties.end(), columns.scalars.begin(), columns.scalars.end());
            db::NewRowWriter inserts(realm, className, std::move(properties));
            for (const auto& values : created) {
                if (inserts.insert(values, {}) == 0) {
                    throw db::Error("Attempting to create an object of type '" + className +
                                    "' with an existing primary key value " + cell::keyText(*values.front()));
                }
            }
        }
        if (!links.empty()) oneToOneConnections_[className] = std::move(links);
    }
    Utilities::print("⚡ DELTAS: Time to update schema -> " + className + ": " + std::to_string(secondsSince(begin)));
}

void UpdateManager::deleteRows(const std::vector<Row>& rows, const db::ObjectSchema& schema, db::Database& realm) {
    if (!realm.isInWriteTransaction()) realm.beginWrite();
    std::vector<std::string> keys;
    for (const Row& row : rows) {
        if (!row.empty()) keys.push_back(row.front());
    }
    const std::string& className = schema.className();
    const db::Property* key = schema.primaryKey();
    if (!key) {
        Utilities::print("⚡ DELTAS: Error getting Primary Key for -> " + className);
        return;
    }
    const auto logDeleted = [&](std::size_t count) {
        Utilities::print("⚡ DELTAS: Deleted " + std::to_string(count) + " of type " + className);
    };
    if (key->type == db::PropertyType::integer) {
        std::vector<db::Value> numbers;
        for (const std::string& text : keys) {
            auto number = cell::parseInteger(text);
            if (!number) {
                Utilities::print("⚡ DELTAS: Error parsing to Int Primary Keys for -> " + className);
                return;
            }
            numbers.emplace_back(*number);
        }
        auto selected = realm.objects(className).filter(key->name + " IN %@", numbers);
        logDeleted(selected.count());
        selected.deleteAll();
    } else if (key->type == db::PropertyType::string) {
        auto selected = realm.objects(className).filter(key->name + " IN %@", keys);
        if (className == kInventoryClass) markVariantsForReset(selected);
        logDeleted(selected.count());
        selected.deleteAll();
    } else {
        Utilities::print("⚡ DELTAS: Primary Key Type not handled for -> " + className);
    }
}

void UpdateManager::inventoryUpdate(const std::vector<Row>& rows, const Row& headers, db::Database& realm) {
    if (!realm.isInWriteTransaction()) realm.beginWrite();
    std::size_t written = 0;
    std::vector<db::Object> created;
    std::vector<std::optional<std::string_view>> keys;  // the key each was looked up by
    std::map<std::string, std::size_t> pending;  // new inventories by id: a repeated id fills the same one
    for (const Row& row : rows) {
        if (row.empty() || cell::isDeleteRow(row)) continue;
        const auto known = pending.find(row.front());
        if (known != pending.end()) {
            fillInventory(created[known->second], row, headers, realm, kUpdateKeyColumn);
            continue;
        }
        ++written;
        db::Object inventory = updateInventory(row, headers, realm, row.front());
        if (inventory.isManaged()) continue;
        pending.emplace(row.front(), created.size());
        created.push_back(std::move(inventory));
        keys.push_back(row.front());
    }
    addNewInventories(created, keys, realm);
    Utilities::print("⚡ DELTAS: Inentory Special Inserted/Updated -> " + std::to_string(written) + " objects");
}

std::optional<db::Value> UpdateManager::rowKey(Cells row, const FileColumns& columns) const {
    const db::ObjectSchema& schema = *columns.schema;
    auto key = getRightObjectPrimaryKeyValue(
        schema, row.empty() ? std::nullopt : std::optional<std::string_view>(row.front()));
    if (!key) {
        Utilities::print("⚡ DELTAS: can't update " + schema.className() + " unknow primary key type " +
                         db::toString(columns.key->type));
    }
    return key;
}

UpdateManager::UpsertResult UpdateManager::readCells(Cells row, const FileColumns& columns) {
    const db::ObjectSchema& schema = *columns.schema;
    using Read = FileColumns::Read;
    UpsertResult result;
    // Each cell read as its property's value (a later cell of a column replaces an earlier one);
    // a cell that names no scalar is a link, kept for the one-to-one pass (the action is none).
    // A place keeps its cell of the last row until this row sets it (a cell of the same kind is
    // then assigned in place); those this row leaves are emptied after.
    auto& cells = columns.cells;
    const std::size_t stamp = ++columns.rowsRead;
    const std::size_t width = std::min(columns.names.size(), row.size());
    for (std::size_t i = 0; i < width; ++i) {
        const std::string_view text = row[i];
        const auto& [how, slot, property] = columns.read[i];
        if (how == Read::key || (text.size() == 1 && text[0] == '#')) continue;
        // A text is written from the file's text, which outlives the row's write.
        if (how == Read::text || how == Read::optionalText) {
            auto& cell = cells[static_cast<std::size_t>(slot)];
            if (how == Read::optionalText && cell::isBlank(text)) {
                cell = db::Value();
            } else {
                cell = text;
            }
            columns.setBy[static_cast<std::size_t>(slot)] = stamp;
            continue;
        }
        if (how != Read::other && plainCell(text, how, cells[static_cast<std::size_t>(slot)])) {
            columns.setBy[static_cast<std::size_t>(slot)] = stamp;
            continue;
        }
        std::optional<db::Value> value;
        if (!property || !cellValue(text, *property, schema, value)) {
            if (i + 1 != columns.names.size()) result.links[columns.names[i]] = std::string(text);
            continue;
        }
        if (value && slot >= 0) {
            cells[static_cast<std::size_t>(slot)] = std::move(*value);
            columns.setBy[static_cast<std::size_t>(slot)] = stamp;
        }
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (columns.setBy[k] != stamp) cells[k] = std::monostate();
    }
    return result;
}

}  // namespace kartova
