// A 10,000-row catalogue delta (9,000 product updates, 1,000 new products) applied to catalogues
// of 50,000 and 200,000 products (the argument) by the delta updater, beside the floor: one
// transaction, one prepared upsert over the same rows of the same CSV file, with the same
// journal, synchronous mode, page cache and file mapping, and the same search tables kept
// current (the file's triggers note the changed rows for both, and the floor indexes them at
// once before it commits, as the object database does). Each run starts from a fresh copy of the catalogue
// file; the ratio is of the medians. The delta updater's copy is the catalogue as a device holds
// it, with the filter tree's packed product data, which its commit packs again for the changed
// products; the floor's copy has none (it does less than the updater).
#include "CatalogGenerator.hpp"

#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/query/ProductFilterData.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/CSVParser.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/PackedRows.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kartova;
namespace gen = catalog_generator;

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

using Clock = std::chrono::steady_clock;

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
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
    dispatch::DispatchQueue::main().runUntil([&] { return done; }, 600);
    return success;
}

// The same rows from the same file, upserted by one prepared statement in one transaction.
std::size_t runBareUpsert(int products) {
    sqlite3* raw = nullptr;
    sqlite3_open(working().c_str(), &raw);
    // The file's triggers fold the searched texts as the object database's connections do.
    db::detail::registerTextFunctions(raw);
    sqlite3_exec(raw,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size = -65536; "
                 "PRAGMA mmap_size = 1073741824;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO Product (productId, productName, productBrand, productBarcode, productMeasure, "
                       "productSaleStep, productKeywords, productRate, productRateCount, productRank, "
                       "productSecondTitle, productSortPrice, productIsActive) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13) "
                       "ON CONFLICT(productId) DO UPDATE SET productName = excluded.productName, "
                       "productBrand = excluded.productBrand, productBarcode = excluded.productBarcode, "
                       "productMeasure = excluded.productMeasure, productSaleStep = excluded.productSaleStep, "
                       "productKeywords = excluded.productKeywords, productRate = excluded.productRate, "
                       "productRateCount = excluded.productRateCount, productRank = excluded.productRank, "
                       "productSecondTitle = excluded.productSecondTitle, "
                       "productSortPrice = excluded.productSortPrice, productIsActive = excluded.productIsActive",
                       -1, &upsert, nullptr);
    auto reader = CSVParser::csv(deltaFile(products));
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::size_t rows = 0;
    while (auto row = reader->next()) {
        const auto& r = *row;
        if (r.size() < 14) continue;
        const auto text = [&](int column, int index) {
            sqlite3_bind_text(upsert, column, r[static_cast<std::size_t>(index)].c_str(), -1, SQLITE_TRANSIENT);
        };
        text(1, 0);
        text(2, 1);
        text(3, 2);
        text(4, 3);
        sqlite3_bind_int64(upsert, 5, std::atoll(r[4].c_str()));
        sqlite3_bind_double(upsert, 6, std::atof(r[5].c_str()));
        text(7, 6);
        sqlite3_bind_double(upsert, 8, std::atof(r[7].c_str()));
        sqlite3_bind_int64(upsert, 9, std::atoll(r[8].c_str()));
        sqlite3_bind_double(upsert, 10, std::atof(r[9].c_str()));
        text(11, 10);
        sqlite3_bind_double(upsert, 12, std::atof(r[11].c_str()));
        sqlite3_bind_int64(upsert, 13, r[12] == "true");
        if (sqlite3_step(upsert) == SQLITE_DONE) ++rows;
        sqlite3_reset(upsert);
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
    sqlite3_finalize(upsert);
    sqlite3_close(raw);
    return rows;
}

void BM_DeltaUpdate(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    const int packed = static_cast<int>(state.range(1));
    prepare(products);
    std::vector<double> oursMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        freshCopy(packed > 0 ? onDevice(products) : pristine(products));
        auto start = Clock::now();
        if (!runUpdateManager(products, packed)) state.SkipWithError("delta update failed");
        oursMs.push_back(millisecondsSince(start));
        // The catalogue's connections let go of the file before it is replaced.
        Manager::platformRealmConfigurator(benchFolder() / "none.kdb");
        freshCopy(pristine(products));
        start = Clock::now();
        if (runBareUpsert(products) != kDeltaRows) state.SkipWithError("not every row was written");
        floorMs.push_back(millisecondsSince(start));
    }
    const double o = median(oursMs);
    const double f = median(floorMs);
    state.counters["ours_ms"] = o;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = f > 0 ? o / f : 0;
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
