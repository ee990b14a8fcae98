// A store switch over catalogues of 5,000, 50,000 and 200,000 products (five variants each, the
// default store's inventory in the file, its filter data packed as on a device): the catalogue
// moved from the default store to another store as the app moves it when the shopper's active
// address is of another store. Its three passes run as the switch runs them: the default store's
// variants marked, the new store's full inventory file written, and the variants' and products'
// store values reset from the two stores' inventories, on one connection the switch holds for
// them. Each run starts from a fresh copy of the catalogue file, and each side goes first in
// every other run.
//
// The peer is the floor: the same three passes over the same file, in the same three
// transactions, as plain SQL with prepared statements, the file's own triggers firing on its
// writes (the kept flags of the products, the packed rows' stale notes) and the same journal,
// synchronous mode, page cache and mapping. The floor is set-based: the marks of both stores'
// variants and the store values are written set by set, a dozen statements in all, and only the
// inventory file's rows go in one by one, by one prepared insert each (each variant looked up
// by its key, the store and promotions once). The floor leaves the packed rows stale where the SDK's commits pack them again,
// and it sends no change notes: it does less than the SDK. Each run checks that both sides leave
// the same store values. Each side opens its connection before its passes and closes it after
// them, the file's last (its log folded into the file): timed apart (`open_cpu_ms`,
// `close_cpu_ms` and the floor's) and left out of the ratio, which compares the passes' work.
#include "CatalogGenerator.hpp"

#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/ProductFilterData.hpp"
#include "kartova/util/CSVParser.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/PackedRows.hpp"

#include "AppFolders.hpp"
#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace kartova;
namespace gen = catalog_generator;

constexpr const char* kDefaultStore = "1";
constexpr const char* kNewStore = "2";

const std::filesystem::path& folder() {
    static const std::filesystem::path made = bench::installAppFolders();
    return made;
}
std::filesystem::path pristine(int products) { return folder() / ("pristine-" + std::to_string(products) + ".kdb"); }
std::filesystem::path working() { return folder() / "working.kdb"; }
std::filesystem::path inventoryFile(int products) {
    return folder() / ("store-" + std::to_string(products)) / "Inventory.csv";
}

void prepare(int products) {
    static std::map<int, bool> ready;
    if (ready[products]) return;
    (void)folder();
    const gen::Catalog catalog = gen::generate(bench::generatedCatalogueSpec(products, 10, 20));
    gen::writeDatabase(catalog, pristine(products));
    // As a device holds it: with the filter tree's packed product data, which the first commit
    // would otherwise pack whole.
    Manager::platformRealmConfigurator(pristine(products));
    if (auto database = db::Database::open()) db::packRowsNow(*database, ProductFilterData::kPackedName);
    db::closeIdleConnections();
    Manager::platformRealmConfigurator(folder() / "none.kdb");
    std::filesystem::create_directories(inventoryFile(products).parent_path());
    std::ofstream(inventoryFile(products), std::ios::binary) << gen::inventoryCsv(catalog, kNewStore);
    ready[products] = true;
}

void freshCopy(const std::filesystem::path& from) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(working().string() + suffix, ignored);
    std::filesystem::copy_file(from, working());
}

// What each side's CPU time is laid out as: its three passes, then the close of its connection
// and its opening, which the ratio leaves out.
enum Lap : std::size_t { kMark, kInventory, kReset, kClose, kOpen, kLaps };

// Each pass's CPU time, one lap after another.
class PassTimer {
public:
    explicit PassTimer(std::vector<double>& spent) : spent_(spent), cpu_(bench::processCpuMs()) { spent_.assign(kLaps, 0); }
    void lap(std::size_t pass) {
        const double now = bench::processCpuMs();
        spent_[pass] = now - cpu_;
        cpu_ = now;
    }

private:
    std::vector<double>& spent_;
    double cpu_;
};

/// The floor's connection to the working copy, with the SDK's pragmas and text functions.
class Floor {
public:
    Floor() {
        sqlite3_open(working().c_str(), &db_);
        db::detail::registerTextFunctions(db_);
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size = -65536; "
             "PRAGMA mmap_size = 1073741824;");
    }
    ~Floor() {
        for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    bool exec(const std::string& sql) {
        char* error = nullptr;
        const bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        if (!ok) failure_ = error ? error : "failed";
        sqlite3_free(error);
        return ok;
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) failure_ = sqlite3_errmsg(db_);
        statements_.push_back(statement);
        return statement;
    }
    std::int64_t rowOf(sqlite3_stmt* byKey, std::string_view key) {
        sqlite3_bind_text(byKey, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const std::int64_t row = sqlite3_step(byKey) == SQLITE_ROW ? sqlite3_column_int64(byKey, 0) : 0;
        sqlite3_reset(byKey);
        return row;
    }
    std::int64_t lastRow() const { return sqlite3_last_insert_rowid(db_); }
    const std::string& failure() const { return failure_; }

    /// What the switch leaves of the store values, summed: both sides must leave the same.
    std::string storeValues() {
        std::string out;
        for (const char* sql :
             {"SELECT count(*), sum(productVariantIsUpdated), round(total(productVariantInventoryPrice), 2), "
              "sum(productVariantInventoryAvailable), sum(productVariantInventoryPromotionCount) FROM ProductVariant",
              "SELECT count(*), total(owner * 7 + pos * 3 + value) FROM \"ProductVariant.productVariantInventoryPromotions\"",
              "SELECT sum(productInventoryAvailable), sum(productInventoryPromotionCount), sum(anyVariantAvailable), "
              "sum(anyVariantPromoted) FROM Product",
              "SELECT count(*), group_concat(storeId) FROM Store WHERE storeIsSelected = 1"}) {
            sqlite3_stmt* q = prepare(sql);
            if (q && sqlite3_step(q) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(q); ++c) {
                    const unsigned char* text = sqlite3_column_text(q, c);
                    out += (text ? reinterpret_cast<const char*>(text) : "null") + std::string(" ");
                }
            }
            out += "| ";
        }
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    std::string failure_;
};

// The promotion keys of an inventory cell ("[""a"",""b""]" as the CSV reader gives it: ["a","b"]).
std::vector<std::string_view> promotionKeys(std::string_view cell) {
    std::vector<std::string_view> keys;
    std::size_t at = 0;
    while ((at = cell.find('"', at)) != std::string_view::npos) {
        const std::size_t end = cell.find('"', at + 1);
        if (end == std::string_view::npos) break;
        keys.push_back(cell.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return keys;
}

/// The floor's switch, pass by pass, as switchStores() runs the SDK's; each pass's CPU time into
/// `spent`, and the opening and close of its connection. Empty when it went through, or what failed.
std::string floorSwitch(int products, std::vector<double>& spent) {
    PassTimer timer(spent);
    std::optional<Floor> opened(std::in_place);
    Floor& floor = *opened;
    timer.lap(kOpen);
    const std::string storeOf = "(SELECT _id FROM Store WHERE storeId = '";
    const std::string defaultStore = storeOf + kDefaultStore + "')";
    const std::string newStore = storeOf + kNewStore + "')";
    const auto markStore = [](const std::string& store) {
        return "UPDATE ProductVariant SET productVariantIsUpdated = 0 WHERE productVariantIsUpdated IS NOT 0 AND _id IN "
               "(SELECT inventoryProductVariant FROM Inventory WHERE inventoryStore = " + store + ");";
    };
    if (!floor.exec("BEGIN IMMEDIATE; " + markStore(defaultStore) + " COMMIT;")) return floor.failure();
    timer.lap(kMark);

    if (!floor.exec("BEGIN IMMEDIATE;")) return floor.failure();
    sqlite3_stmt* variantOf = floor.prepare("SELECT _id FROM ProductVariant WHERE productVariantId = ?1");
    sqlite3_stmt* storeRow = floor.prepare("SELECT _id FROM Store WHERE storeId = ?1");
    sqlite3_stmt* promotionOf = floor.prepare("SELECT _id FROM Promotion WHERE promotionId = ?1");
    sqlite3_stmt* insert = floor.prepare(
        "INSERT INTO Inventory (inventoryId, inventoryProductVariant, inventoryStore, inventoryIsAvailable, "
        "inventoryPrice, inventoryPromotionCount) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    sqlite3_stmt* listed =
        floor.prepare("INSERT INTO \"Inventory.inventoryPromotions\" (owner, pos, value) VALUES (?1, ?2, ?3)");
    if (!floor.failure().empty()) return floor.failure();
    std::map<std::string, std::int64_t, std::less<>> stores;
    std::map<std::string, std::int64_t, std::less<>> promotions;
    const auto cached = [&](std::map<std::string, std::int64_t, std::less<>>& rows, sqlite3_stmt* byKey,
                            std::string_view key) {
        auto found = rows.find(key);
        if (found == rows.end()) found = rows.emplace(std::string(key), floor.rowOf(byKey, key)).first;
        return found->second;
    };
    auto reader = CSVParser::csv(inventoryFile(products));
    if (!reader) return "no inventory file";
    while (auto row = reader->next()) {
        const auto& r = *row;
        if (r.size() < 6) continue;
        const std::int64_t variant = floor.rowOf(variantOf, r[1]);
        const auto keys = promotionKeys(r[5]);
        sqlite3_bind_text(insert, 1, r[0].c_str(), -1, SQLITE_TRANSIENT);
        if (variant) {
            sqlite3_bind_int64(insert, 2, variant);
        } else {
            sqlite3_bind_null(insert, 2);
        }
        sqlite3_bind_int64(insert, 3, cached(stores, storeRow, r[2]));
        sqlite3_bind_int64(insert, 4, r[3] == "true");
        sqlite3_bind_double(insert, 5, std::atof(r[4].c_str()));
        sqlite3_bind_int64(insert, 6, static_cast<std::int64_t>(keys.size()));
        if (sqlite3_step(insert) != SQLITE_DONE) return "an inventory row was refused";
        sqlite3_reset(insert);
        const std::int64_t owner = floor.lastRow();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            sqlite3_bind_int64(listed, 1, owner);
            sqlite3_bind_int64(listed, 2, static_cast<std::int64_t>(k));
            sqlite3_bind_int64(listed, 3, cached(promotions, promotionOf, keys[k]));
            sqlite3_step(listed);
            sqlite3_reset(listed);
        }
    }
    // The file's variants marked in one statement, as the default store's were.
    if (!floor.exec(markStore(newStore) + " COMMIT;")) return floor.failure();
    timer.lap(kInventory);

    // The store values: the default store's, then the new store's over them; the promotions of
    // the last store that has the variant; variants of neither store lose theirs; the products
    // of the marked variants take their aggregates again.
    const auto copyFrom = [](const std::string& store) {
        return "UPDATE ProductVariant SET productVariantInventoryPrice = i.inventoryPrice, "
               "productVariantInventoryAvailable = coalesce(i.inventoryIsAvailable, productVariantInventoryAvailable), "
               "productVariantInventoryPromotionCount = coalesce(i.inventoryPromotionCount, "
               "productVariantInventoryPromotionCount) FROM Inventory i WHERE i.inventoryProductVariant = ProductVariant._id "
               "AND i.inventoryStore = " + store + " AND ProductVariant._id IN (SELECT _id FROM temp.todo);";
    };
    const std::string promotionsList = "\"ProductVariant.productVariantInventoryPromotions\"";
    const std::string reset =
        "BEGIN IMMEDIATE; "
        "CREATE TEMP TABLE todo (_id INTEGER PRIMARY KEY); "
        "INSERT INTO temp.todo SELECT _id FROM ProductVariant WHERE productVariantIsUpdated = 0; " +
        copyFrom(defaultStore) + copyFrom(newStore) +
        "CREATE TEMP TABLE source (variant INTEGER PRIMARY KEY, inventory INTEGER); "
        "INSERT OR REPLACE INTO temp.source SELECT i.inventoryProductVariant, i._id FROM Inventory i JOIN temp.todo t "
        "ON t._id = i.inventoryProductVariant WHERE i.inventoryStore = " + defaultStore + " ORDER BY i._id; "
        "INSERT OR REPLACE INTO temp.source SELECT i.inventoryProductVariant, i._id FROM Inventory i JOIN temp.todo t "
        "ON t._id = i.inventoryProductVariant WHERE i.inventoryStore = " + newStore + " ORDER BY i._id; "
        "DELETE FROM " + promotionsList + " WHERE owner IN (SELECT _id FROM temp.todo) AND NOT EXISTS (SELECT 1 FROM "
        "temp.source s JOIN \"Inventory.inventoryPromotions\" ip ON ip.owner = s.inventory WHERE s.variant = " +
        promotionsList + ".owner AND ip.pos = " + promotionsList + ".pos AND ip.value = " + promotionsList + ".value); "
        "INSERT INTO " + promotionsList + " (owner, pos, value) SELECT s.variant, ip.pos, ip.value FROM temp.source s "
        "JOIN \"Inventory.inventoryPromotions\" ip ON ip.owner = s.inventory WHERE NOT EXISTS (SELECT 1 FROM " +
        promotionsList + " l WHERE l.owner = s.variant AND l.pos = ip.pos AND l.value = ip.value); "
        "UPDATE ProductVariant SET productVariantInventoryPrice = NULL, productVariantInventoryAvailable = 0, "
        "productVariantInventoryPromotionCount = 0 WHERE _id IN (SELECT _id FROM temp.todo WHERE _id NOT IN (SELECT "
        "variant FROM temp.source)); "
        "DELETE FROM " + promotionsList + " WHERE owner IN (SELECT _id FROM temp.todo WHERE _id NOT IN (SELECT variant "
        "FROM temp.source)); "
        "UPDATE ProductVariant SET productVariantIsUpdated = 1 WHERE _id IN (SELECT _id FROM temp.todo); "
        "UPDATE Product SET productInventoryAvailable = (SELECT coalesce(max(v.productVariantInventoryAvailable), 0) FROM "
        "\"Product.productVariants\" l JOIN ProductVariant v ON v._id = l.value WHERE l.owner = Product._id), "
        "productInventoryPromotionCount = (SELECT coalesce(sum(v.productVariantInventoryPromotionCount), 0) FROM "
        "\"Product.productVariants\" l JOIN ProductVariant v ON v._id = l.value WHERE l.owner = Product._id) "
        "WHERE _id IN (SELECT l.owner FROM \"Product.productVariants\" l JOIN temp.todo t ON t._id = l.value); "
        "UPDATE Store SET storeIsSelected = (storeId = '" + std::string(kNewStore) + "'); "
        "DROP TABLE temp.todo; DROP TABLE temp.source; COMMIT;";
    if (!floor.exec(reset)) return floor.failure();
    timer.lap(kReset);
    opened.reset();
    timer.lap(kClose);
    return {};
}

// Runs one pass of the updater to its completion on the main queue.
template <class Start>
bool runPass(Start start) {
    bool done = false;
    bool success = false;
    start([&](bool ok) {
        success = ok;
        done = true;
    });
    dispatch::DispatchQueue::main().runUntil([&] { return done; }, 3600);
    return success;
}

/// The switch to the new store, pass by pass, on the one connection the switch holds for them;
/// each pass's CPU time into `spent`, and the opening and close of that connection.
bool switchStores(int products, std::vector<double>& spent) {
    auto& updater = UpdateManager::shared();
    updater.setCSVFileSource([products](const PlatformDataBaseFileType& type) {
        if (type.kind != PlatformDataBaseFileType::Kind::inventory) return UpdateManager::CSVFiles{};
        return UpdateManager::CSVFiles{{"Inventory", inventoryFile(products)}};
    });
    Manager::platformRealmConfigurator(working());
    Manager::defaultsSave(Json(std::string(kDefaultStore)), Platform::Realm::K_default_store_id,
                          DataStorageIdentificators::platform);
    Manager::defaultsSave(Json(std::string(kNewStore)), Platform::InventoryStores::K_user_store_id,
                          DataStorageIdentificators::downloaded);
    PassTimer timer(spent);
    bool opened = false;
    updater.holdConnection([&opened] { opened = true; });
    dispatch::DispatchQueue::main().runUntil([&] { return opened; }, 3600);
    timer.lap(kOpen);
    // The marking answers on the updater's queue, as the switch takes it.
    const bool passed = [&] {
        if (!runPass([&](auto done) {
                updater.setProductVariantNotUpdated(kDefaultStore, [done](bool ok) {
                    dispatch::DispatchQueue::main().async([done, ok] { done(ok); });
                });
            })) {
            return false;
        }
        timer.lap(kMark);
        if (!runPass([&](auto done) { updater.insertInventory(kNewStore, done); })) return false;
        timer.lap(kInventory);
        if (!runPass([&](auto done) { updater.resetProductsAndVariants(done); })) return false;
        timer.lap(kReset);
        return true;
    }();
    // The switch ends with its connection's close, the file's last: the log folded into the file.
    bool closed = false;
    updater.releaseConnection([&closed] { closed = true; });
    dispatch::DispatchQueue::main().runUntil([&] { return closed; }, 3600);
    timer.lap(kClose);
    return passed && closed && updater.selectedStore() == kNewStore;
}

void BM_StoreSwitch(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    prepare(products);
    std::vector<double> ours;
    std::vector<double> floors;
    std::vector<double> paired;
    std::vector<std::vector<double>> passes(kLaps);
    std::vector<std::vector<double>> floorPasses(kLaps);
    // Each side goes first in every other run: the one that follows finds the process's heap,
    // the files' pages and the processor's caches as the other left them.
    bool floorFirst = false;
    for (auto _ : state) {
        std::vector<double> spent;
        std::string oursLeft;
        std::string floorLeft;
        const auto runOurs = [&]() -> std::string {
            freshCopy(pristine(products));
            if (!switchStores(products, spent)) return "the store switch failed";
            Manager::platformRealmConfigurator(folder() / "none.kdb");
            db::closeIdleConnections();
            oursLeft = Floor().storeValues();
            for (std::size_t pass = 0; pass < kLaps; ++pass) passes[pass].push_back(spent[pass]);
            ours.push_back(spent[kMark] + spent[kInventory] + spent[kReset]);
            return {};
        };
        const auto runFloor = [&]() -> std::string {
            freshCopy(pristine(products));
            if (const std::string failed = floorSwitch(products, spent); !failed.empty()) {
                return "the floor's switch failed: " + failed;
            }
            floorLeft = Floor().storeValues();
            for (std::size_t pass = 0; pass < kLaps; ++pass) floorPasses[pass].push_back(spent[pass]);
            floors.push_back(spent[kMark] + spent[kInventory] + spent[kReset]);
            return {};
        };
        std::string failed = floorFirst ? runFloor() : runOurs();
        if (failed.empty()) failed = floorFirst ? runOurs() : runFloor();
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        if (floorLeft != oursLeft) {
            state.SkipWithError(("the two sides left different store values: " + oursLeft + "against " + floorLeft).c_str());
            break;
        }
        paired.push_back(ours.back() / floors.back());
        floorFirst = !floorFirst;
    }
    const char* names[kLaps] = {"mark", "inventory", "reset", "close", "open"};
    for (std::size_t lap = 0; lap < kLaps; ++lap) {
        state.counters[std::string(names[lap]) + "_cpu_ms"] = bench::median(passes[lap]);
        state.counters["floor_" + std::string(names[lap]) + "_cpu_ms"] = bench::median(floorPasses[lap]);
    }
    state.counters["cpu_ms"] = bench::median(ours);
    state.counters["floor_cpu_ms"] = bench::median(floors);
    state.counters["paired_ratio"] = bench::median(paired);
}
BENCHMARK(BM_StoreSwitch)
    ->ArgName("products")
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
