// A 10,000-row catalogue delta (9,000 product updates, 1,000 new products) applied to catalogues
// of 50,000 and 200,000 products (the argument) by the delta updater, beside the floor: the
// updater's own algorithm on SQLite's C API (see runBareUpsert) over the same rows of the same
// CSV file in one transaction: the file split in place, every key looked up first, the stored
// rows read, compared and written in row-id order (only the columns that changed; a new row
// whole), the table's triggers silenced and their notes made by hand, with the same journal,
// synchronous mode, page cache and file mapping, and the same search tables kept current (the
// changed rows indexed in one pass before the commit, as the object database does). Each run
// starts from a fresh copy of the same catalogue file for both sides; the ratio is of the
// medians. With packed rows (`packed` 1 or 2) the copy is the catalogue as a device holds it,
// with the filter tree's packed product data and the packed rank order: what the updater must
// keep true there, the floor does in its least form too (a changed row's chunk noted stale once
// a chunk, the order's ranks cleared once, each written row's changed columns kept for the
// observers), and each run checks that both sides left the same stale chunks. On the file as
// served (`packed:0`) the updater's commit also makes the packed rows' tables, the floor not.
#include "CatalogGenerator.hpp"

#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/storage/ProductFilterData.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/SerialWork.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/PackedRows.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <chrono>
#include <map>
#include <span>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

using namespace kartova;
namespace gen = catalog_generator;

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

using Clock = std::chrono::steady_clock;
using kartova::bench::median;
using kartova::bench::processCpuMs;

std::filesystem::path pristine(int products) { return benchFolder() / ("pristine-" + std::to_string(products) + ".kdb"); }
// The same catalogue as a device holds it after its first commit: with the filter tree's packed
// product data, which the delta updater's commit then keeps current.
std::filesystem::path onDevice(int products) { return benchFolder() / ("device-" + std::to_string(products) + ".kdb"); }
std::filesystem::path working() { return benchFolder() / "working.kdb"; }
std::filesystem::path deltaFile(int products) {
    return benchFolder() / ("update-" + std::to_string(products)) / "Product.csv";
}

constexpr std::size_t kDeltaRows = 10000;

// The catalogue file and the delta of a size, made once per process.
void prepare(int products) {
    static std::map<int, bool> ready;
    if (ready[products]) return;
    Utilities::setPrintSink([](std::string_view) {});
    dispatch::DispatchQueue::main().bindToCurrentThread();
    gen::CatalogSpec spec;
    spec.products = products;
    spec.variantsPerProduct = 5;
    spec.stores = 200;
    spec.topCategories = 10;
    spec.subCategoriesPerTop = 20;
    spec.brands = 300;
    const gen::Catalog catalog = gen::generate(spec);
    gen::writeDatabase(catalog, pristine(products));
    std::filesystem::copy_file(pristine(products), onDevice(products), std::filesystem::copy_options::overwrite_existing);
    Manager::platformRealmConfigurator(onDevice(products));
    if (auto database = db::Database::open()) db::packRowsNow(*database, ProductFilterData::kPackedName);
    // Every connection closed: the file holds its write-ahead log's pages before it is copied.
    db::closeIdleConnections();
    Manager::platformRealmConfigurator(benchFolder() / "none.kdb");
    gen::Delta delta = gen::evolve(
        catalog, gen::DeltaSpec{.updatedProducts = 9000, .insertedProducts = 1000, .deletedProducts = 0, .updatedVariants = 0},
        2);
    std::filesystem::create_directories(deltaFile(products).parent_path());
    std::ofstream(deltaFile(products), std::ios::binary) << delta.files.at("Product.csv");
    ready[products] = true;
}

void freshCopy(const std::filesystem::path& from) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(working().string() + suffix, ignored);
    std::filesystem::copy_file(from, working());
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the updater's file keeps of the filter tree's packed product data: 2 packed and packed
// again by the commit (the SDK), 1 noted stale by the file's triggers but not packed, 0 nothing
// (the file as served, nothing kept: as before the packed rows).
bool runUpdateManager(int products, int packed) {
    UpdateManager::shared().setCSVFileSource([products](const PlatformDataBaseFileType& type) {
        if (type.kind != PlatformDataBaseFileType::Kind::catalogUpdate) return UpdateManager::CSVFiles{};
        return UpdateManager::CSVFiles{{"Product", deltaFile(products)}};
    });
    Manager::platformRealmConfigurator(working());
    if (packed < 2) db::forgetPackedRows(ProductFilterData::kPackedName);
    bool done = false;
    bool success = false;
    UpdateManager::shared().updateCatalog(PlatformDataBaseFileType::catalogUpdate(), nullptr,
                                          [&](bool ok, std::optional<KovaError>) {
                                              success = ok;
                                              done = true;
                                          });
    // The main thread sleeps until the update's queue is idle, as an app's run loop sleeps
    // between posts, instead of waking every few milliseconds to ask on the update's core; the
    // update's posts (its progress, its completion) are then run.
    dispatch::waitUntilSerialQueuesIdle(600);
    dispatch::DispatchQueue::main().runUntil([&] { return done; }, 600);
    return success;
}

// The delta's columns in its CSV order, with how each is stored.
enum class FloorColumnKind { text, integer, real, boolean };
struct FloorColumn {
    const char* name;
    FloorColumnKind kind;
};
constexpr std::array<FloorColumn, 12> kFloorColumns = {{
    {"productName", FloorColumnKind::text},
    {"productBrand", FloorColumnKind::text},
    {"productBarcode", FloorColumnKind::text},
    {"productMeasure", FloorColumnKind::integer},
    {"productSaleStep", FloorColumnKind::real},
    {"productKeywords", FloorColumnKind::text},
    {"productRate", FloorColumnKind::real},
    {"productRateCount", FloorColumnKind::integer},
    {"productRank", FloorColumnKind::real},
    {"productSecondTitle", FloorColumnKind::text},
    {"productSortPrice", FloorColumnKind::real},
    {"productIsActive", FloorColumnKind::boolean},
}};

// The delta's file read whole and split in place: each cell a view of the text, a quoted one
// unquoted where it stands (its doubled quotes closed up), no cell copied. Rows of the header's
// width only; the header itself is left out.
struct SplitCsv {
    std::string text;
    std::vector<std::string_view> cells;  // every kept row's, one after the other
    std::vector<std::span<const std::string_view>> rows;
};

SplitCsv splitInPlace(const std::filesystem::path& file, std::size_t width) {
    SplitCsv csv;
    {
        // One read of the whole file.
        std::ifstream in(file, std::ios::binary);
        csv.text.resize(static_cast<std::size_t>(std::filesystem::file_size(file)));
        in.read(csv.text.data(), static_cast<std::streamsize>(csv.text.size()));
        csv.text.resize(static_cast<std::size_t>(in.gcount()));
    }
    char* at = csv.text.data();
    char* const end = at + csv.text.size();
    std::vector<std::string_view> row;
    std::vector<std::pair<std::size_t, std::size_t>> kept;  // each kept row's first cell and width
    bool header = true;
    while (at < end) {
        char* cell = at;
        char* out = at;
        if (*at == '"') {
            ++at;
            while (at < end) {
                if (*at == '"') {
                    if (at + 1 < end && at[1] == '"') {
                        *out++ = '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                *out++ = *at++;
            }
            while (at < end && *at != ',' && *at != '\n' && *at != '\r') ++at;
        } else {
            while (at < end && *at != ',' && *at != '\n' && *at != '\r') ++at;
            out = at;
        }
        row.emplace_back(cell, static_cast<std::size_t>(out - cell));
        if (at < end && *at == ',') {
            ++at;
            continue;
        }
        if (at < end && *at == '\r') ++at;
        if (at < end && *at == '\n') ++at;
        if (!header && row.size() >= width) {
            kept.emplace_back(csv.cells.size(), row.size());
            csv.cells.insert(csv.cells.end(), row.begin(), row.end());
        }
        header = false;
        row.clear();
    }
    csv.rows.reserve(kept.size());
    for (const auto& [first, count] : kept) csv.rows.emplace_back(csv.cells.data() + first, count);
    return csv;
}

// The floor: the updater's own algorithm on SQLite's C API, over the same rows of the same file in
// one transaction, on a connection that takes no mutex (one thread's, as the object database's).
// The file read whole in one read and split in place, its cells in one array; every row's key
// looked up first, from the key's index alone; the stored rows then read, compared and written in
// row-id order (the table's pages visited in turn), only the columns that changed (one prepared
// UPDATE per set of changed columns), with the table's triggers silenced and their notes (the rows
// whose searched texts changed, with the texts the search tables hold for them) made by hand; the
// new rows then inserted whole, their insert triggers noting them; the noted rows indexed in one
// pass before the commit, as the object database's commit does. Only when every trigger on the
// table is a search table's or a packed rows' one, as the updater silences them; otherwise they
// run.
std::size_t runBareUpsert(int products) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(working().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The file's triggers fold the searched texts as the object database's connections do.
    db::detail::registerTextFunctions(raw);
    sqlite3_exec(raw,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size = -65536; "
                 "PRAGMA mmap_size = 1073741824;",
                 nullptr, nullptr, nullptr);
    std::string names;
    std::string slots;
    for (std::size_t c = 0; c < kFloorColumns.size(); ++c) {
        names += std::string(", ") + kFloorColumns[c].name;
        slots += ", ?" + std::to_string(c + 2);
    }
    // The searched columns, by their place among the floor's.
    const std::vector<std::size_t> searched = {0, 1, 5, 9};
    const char* const searchedNames = "productName, productBrand, productKeywords, productSecondTitle";
    bool silenceable = true;
    // The packed rows the file keeps (the filter tree's product data, a packed order): the update
    // trigger of each, silenced with the others, notes by hand the chunk of a row whose packed
    // columns changed, once a chunk, as the updater's batch does.
    struct PackedNote {
        std::string name;
        unsigned watched = 0;  // the floor's columns whose change makes the note
        int chunkBits = 0;
        sqlite3_stmt* note = nullptr;
        std::unordered_set<std::int64_t> noted;
    };
    std::vector<PackedNote> packedNotes;
    {
        sqlite3_stmt* triggers = nullptr;
        sqlite3_prepare_v2(raw, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Product'", -1,
                           &triggers, nullptr);
        while (sqlite3_step(triggers) == SQLITE_ROW) {
            const std::string name(reinterpret_cast<const char*>(sqlite3_column_text(triggers, 0)));
            const std::string sql(reinterpret_cast<const char*>(sqlite3_column_text(triggers, 1)));
            if (name.starts_with("Product.search.")) continue;
            // A packed rows' trigger: "<name>.insert", ".delete" or ".update", noting into "<name>.stale".
            const auto dot = name.rfind('.');
            const std::string what = dot == std::string::npos ? "" : name.substr(dot + 1);
            const std::string packed = dot == std::string::npos ? "" : name.substr(0, dot);
            if (sql.find("\"" + packed + ".stale\"") == std::string::npos) {
                silenceable = false;
                continue;
            }
            if (what == "insert" || what == "delete") continue;  // not fired by an update
            const auto of = sql.find("AFTER UPDATE OF ");
            const auto on = sql.find(" ON ", of);
            const auto shift = sql.find(">> ");
            if (what != "update" || of == std::string::npos || on == std::string::npos || shift == std::string::npos) {
                silenceable = false;
                continue;
            }
            PackedNote note{.name = packed, .chunkBits = std::atoi(sql.c_str() + shift + 3)};
            const std::string columns = sql.substr(of + 16, on - of - 16);
            for (std::size_t c = 0; c < kFloorColumns.size(); ++c) {
                if (columns.find(std::string("\"") + kFloorColumns[c].name + "\"") != std::string::npos) note.watched |= 1u << c;
            }
            sqlite3_prepare_v2(raw, ("INSERT OR IGNORE INTO \"" + packed + ".stale\" (chunk) VALUES (?1)").c_str(), -1,
                               &note.note, nullptr);
            packedNotes.push_back(std::move(note));
        }
        sqlite3_finalize(triggers);
    }
    // What observers are told after the commit: each written row's changed columns.
    std::unordered_map<std::int64_t, unsigned> changes;
    sqlite3_stmt* key = nullptr;
    sqlite3_prepare_v2(raw, "SELECT _id FROM Product WHERE productId = ?1", -1, &key, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(raw, ("SELECT _id" + names + " FROM Product WHERE _id = ?1").c_str(), -1, &read, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, ("INSERT INTO Product (productId" + names + ") VALUES (?1" + slots + ")").c_str(), -1,
                       &insert, nullptr);
    sqlite3_stmt* note = nullptr;
    sqlite3_prepare_v2(raw,
                       (std::string("INSERT OR IGNORE INTO \"Product.search.pending\" (id, indexed, ") + searchedNames +
                        ") VALUES (?1, 1, ?2, ?3, ?4, ?5)")
                           .c_str(),
                       -1, &note, nullptr);
    std::map<unsigned, sqlite3_stmt*> updates;
    const auto updateOf = [&](unsigned changed) {
        auto& statement = updates[changed];
        if (!statement) {
            std::string set;
            int slot = 1;
            for (std::size_t c = 0; c < kFloorColumns.size(); ++c) {
                if (!(changed & (1u << c))) continue;
                set += (set.empty() ? "" : ", ") + std::string(kFloorColumns[c].name) + " = ?" + std::to_string(++slot);
            }
            sqlite3_prepare_v2(raw, ("UPDATE Product SET " + set + " WHERE _id = ?1").c_str(), -1, &statement, nullptr);
        }
        return statement;
    };
    // A number cell read in place: the views end at a comma, not at a terminator.
    const auto number = [](std::string_view text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    const auto integer = [](std::string_view text) {
        std::int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    const auto bindCell = [&](sqlite3_stmt* s, int slot, const FloorColumn& column, std::string_view text) {
        switch (column.kind) {
            case FloorColumnKind::text: sqlite3_bind_text(s, slot, text.data(), static_cast<int>(text.size()), SQLITE_STATIC); break;
            case FloorColumnKind::integer: sqlite3_bind_int64(s, slot, integer(text)); break;
            case FloorColumnKind::real: sqlite3_bind_double(s, slot, number(text)); break;
            case FloorColumnKind::boolean: sqlite3_bind_int64(s, slot, text == "true"); break;
        }
    };
    const auto sameCell = [&](sqlite3_stmt* s, int at, const FloorColumn& column, std::string_view text) {
        if (sqlite3_column_type(s, at) == SQLITE_NULL) return false;
        switch (column.kind) {
            case FloorColumnKind::text:
                return text == std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, at)),
                                                static_cast<std::size_t>(sqlite3_column_bytes(s, at)));
            case FloorColumnKind::integer: return sqlite3_column_int64(s, at) == integer(text);
            case FloorColumnKind::real: return sqlite3_column_double(s, at) == number(text);
            case FloorColumnKind::boolean: return sqlite3_column_int64(s, at) == (text == "true" ? 1 : 0);
        }
        return false;
    };
    const SplitCsv csv = splitInPlace(deltaFile(products), 14);
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::vector<std::pair<std::int64_t, std::size_t>> stored;  // row id, place in the file
    std::vector<std::size_t> added;
    for (std::size_t i = 0; i < csv.rows.size(); ++i) {
        const std::string_view id = csv.rows[i][0];
        sqlite3_bind_text(key, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        if (sqlite3_step(key) == SQLITE_ROW) {
            stored.emplace_back(sqlite3_column_int64(key, 0), i);
        } else {
            added.push_back(i);
        }
        sqlite3_reset(key);
    }
    std::sort(stored.begin(), stored.end());
    std::size_t rows = 0;
    if (silenceable) sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    for (const auto& [id, place] : stored) {
        const auto& r = csv.rows[place];
        sqlite3_bind_int64(read, 1, id);
        if (sqlite3_step(read) != SQLITE_ROW) {
            sqlite3_reset(read);
            continue;
        }
        unsigned changed = 0;
        for (std::size_t c = 0; c < kFloorColumns.size(); ++c) {
            if (!sameCell(read, static_cast<int>(c + 1), kFloorColumns[c], r[c + 1])) changed |= 1u << c;
        }
        ++rows;
        if (changed == 0) {
            sqlite3_reset(read);
            continue;
        }
        sqlite3_stmt* update = updateOf(changed);
        sqlite3_bind_int64(update, 1, id);
        int slot = 1;
        for (std::size_t c = 0; c < kFloorColumns.size(); ++c) {
            if (changed & (1u << c)) bindCell(update, ++slot, kFloorColumns[c], r[c + 1]);
        }
        if (sqlite3_step(update) != SQLITE_DONE) --rows;
        sqlite3_reset(update);
        changes[id] |= changed;
        for (PackedNote& packed : packedNotes) {
            if (!silenceable || !(changed & packed.watched) || !packed.noted.insert(id >> packed.chunkBits).second) continue;
            sqlite3_bind_int64(packed.note, 1, id >> packed.chunkBits);
            sqlite3_step(packed.note);
            sqlite3_reset(packed.note);
        }
        // The silenced update trigger's note: the row and its texts as the search tables hold
        // them, still on the read's row.
        bool textChanged = false;
        for (const std::size_t c : searched) textChanged = textChanged || (changed & (1u << c)) != 0;
        if (silenceable && textChanged) {
            sqlite3_bind_int64(note, 1, id);
            for (std::size_t j = 0; j < searched.size(); ++j) {
                sqlite3_bind_value(note, static_cast<int>(j + 2), sqlite3_column_value(read, static_cast<int>(searched[j] + 1)));
            }
            sqlite3_step(note);
            sqlite3_reset(note);
            sqlite3_clear_bindings(note);
        }
        sqlite3_reset(read);
    }
    if (silenceable) sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    // A packed order's ranks, kept beside its chunks, are cleared by the stale chunks' trigger,
    // which the silenced notes did not fire: cleared once by hand.
    for (const PackedNote& packed : packedNotes) {
        if (packed.noted.empty() || !packed.name.ends_with(".order")) continue;
        const std::string ranks = packed.name.substr(0, packed.name.size() - 6) + ".ranks";
        sqlite3_exec(raw, ("DELETE FROM \"" + ranks + "\"").c_str(), nullptr, nullptr, nullptr);
    }
    for (const std::size_t place : added) {
        const auto& r = csv.rows[place];
        sqlite3_bind_text(insert, 1, r[0].data(), static_cast<int>(r[0].size()), SQLITE_STATIC);
        for (std::size_t c = 0; c < kFloorColumns.size(); ++c) {
            bindCell(insert, static_cast<int>(c + 2), kFloorColumns[c], r[c + 1]);
        }
        if (sqlite3_step(insert) == SQLITE_DONE) {
            ++rows;
            changes[sqlite3_last_insert_rowid(raw)] = ~0u;
        }
        sqlite3_reset(insert);
    }
    // The rows whose searched texts changed go into the search tables at once, as the object
    // database's commit takes them (the file's triggers noted them).
    for (const char* table : {"\"Product.search.1\"", "\"Product.search.3\""}) {
        const std::string f = table[16] == '1' ? "1" : "3";
        const std::string columns = "productName, productBrand, productKeywords, productSecondTitle";
        const std::string folded = "kv_fold(productName, " + f + "), kv_fold(productBrand, " + f + "), kv_fold(productKeywords, " +
                                   f + "), kv_fold(productSecondTitle, " + f + ")";
        const std::string sql = std::string("INSERT INTO ") + table + " (" + table + ", rowid, " + columns +
                                ") SELECT 'delete', id, " + folded +
                                " FROM \"Product.search.pending\" WHERE indexed = 1 ORDER BY id; INSERT INTO " + table +
                                " (rowid, " + columns + ") SELECT _id, " + folded +
                                " FROM Product WHERE _id IN (SELECT id FROM \"Product.search.pending\") ORDER BY _id;";
        sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(raw, "DELETE FROM \"Product.search.pending\"; COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(key);
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    sqlite3_finalize(note);
    for (const auto& [changed, statement] : updates) sqlite3_finalize(statement);
    for (const PackedNote& packed : packedNotes) sqlite3_finalize(packed.note);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(changes.size());
    return rows;
}

// The chunks the working file's packed rows hold noted stale, summed over every kind it keeps,
// and whether any packed order still keeps ranks beside stale chunks: both sides must leave the
// same notes.
std::pair<std::int64_t, bool> staleChunks() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(working().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> tables;
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE '%.stale' OR name LIKE '%.ranks')",
                       -1, &names, nullptr);
    while (sqlite3_step(names) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    std::int64_t stale = 0;
    std::int64_t ranks = 0;
    for (const std::string& table : tables) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(raw, ("SELECT count(*) FROM \"" + table + "\"").c_str(), -1, &count, nullptr);
        if (sqlite3_step(count) == SQLITE_ROW) (table.ends_with(".stale") ? stale : ranks) += sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(raw);
    return {stale, stale > 0 && ranks > 0};
}

void BM_DeltaUpdate(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    const int packed = static_cast<int>(state.range(1));
    prepare(products);
    std::vector<double> oursMs;
    std::vector<double> floorMs;
    std::vector<double> oursCpuMs;
    std::vector<double> floorCpuMs;
    // Each run's two sides follow each other: their ratio is taken while the machine runs at
    // the same pace, which a busy machine's changing pace between runs does not sway.
    std::vector<double> pairedRatios;
    std::vector<double> pairedCpuRatios;
    for (auto _ : state) {
        freshCopy(packed > 0 ? onDevice(products) : pristine(products));
        auto start = Clock::now();
        double cpuStart = processCpuMs();
        if (!runUpdateManager(products, packed)) state.SkipWithError("delta update failed");
        oursMs.push_back(millisecondsSince(start));
        oursCpuMs.push_back(processCpuMs() - cpuStart);
        // The catalogue's connections let go of the file before it is replaced.
        Manager::platformRealmConfigurator(benchFolder() / "none.kdb");
        // On the file as served the updater's commit also makes the packed rows' tables, the
        // floor not: only a file that holds them is compared.
        const auto oursNotes = packed > 0 ? staleChunks() : std::pair<std::int64_t, bool>();
        // The same file as the updater's: with packed rows, the floor keeps them true too.
        freshCopy(packed > 0 ? onDevice(products) : pristine(products));
        start = Clock::now();
        cpuStart = processCpuMs();
        if (runBareUpsert(products) != kDeltaRows) state.SkipWithError("not every row was written");
        floorMs.push_back(millisecondsSince(start));
        floorCpuMs.push_back(processCpuMs() - cpuStart);
        if (packed > 0 && (staleChunks() != oursNotes || oursNotes.second)) {
            state.SkipWithError("the floor left other stale chunks or ranks than the delta updater");
        }
        if (floorMs.back() > 0) pairedRatios.push_back(oursMs.back() / floorMs.back());
        if (floorCpuMs.back() > 0) pairedCpuRatios.push_back(oursCpuMs.back() / floorCpuMs.back());
    }
    const double o = median(oursMs);
    const double f = median(floorMs);
    state.counters["ours_ms"] = o;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = f > 0 ? o / f : 0;
    // CPU time of the whole process meanwhile: less swayed by other programs than the wall time.
    state.counters["ours_cpu_ms"] = median(oursCpuMs);
    state.counters["floor_cpu_ms"] = median(floorCpuMs);
    state.counters["paired_ratio"] = median(pairedRatios);
    state.counters["paired_cpu_ratio"] = median(pairedCpuRatios);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kDeltaRows));
}
BENCHMARK(BM_DeltaUpdate)
    ->ArgNames({"products", "packed"})
    ->Args({50000, 2})
    ->Args({50000, 1})
    ->Args({50000, 0})
    ->Args({200000, 2})
    ->Args({200000, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
