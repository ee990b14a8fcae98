// A 10,000-row catalogue delta (9,000 product updates, 1,000 new products) applied to the
// 50,000-product catalogue by the delta updater, beside a bare SQLite upsert loop over the same
// rows of the same CSV file. Each iteration starts from a fresh copy of the catalogue file.
#include "CatalogGenerator.hpp"

#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/CSVParser.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kartova;
namespace gen = catalog_generator;

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

std::filesystem::path pristine() { return benchFolder() / "pristine.kdb"; }
std::filesystem::path working() { return benchFolder() / "working.kdb"; }
std::filesystem::path deltaFile() { return benchFolder() / "update" / "Product.csv"; }

std::size_t deltaRows = 0;

// The catalogue file and the delta, made once per process.
void prepare() {
    static const bool ready = [] {
        Utilities::setPrintSink([](std::string_view) {});
        dispatch::DispatchQueue::main().bindToCurrentThread();
        gen::CatalogSpec spec;
        spec.products = 50000;
        spec.variantsPerProduct = 5;
        spec.stores = 200;
        spec.topCategories = 10;
        spec.subCategoriesPerTop = 20;
        spec.brands = 300;
        const gen::Catalog catalog = gen::generate(spec);
        gen::writeDatabase(catalog, pristine());
        gen::Delta delta =
            gen::evolve(catalog, gen::DeltaSpec{.updatedProducts = 9000, .insertedProducts = 1000,
                                                .deletedProducts = 0, .updatedVariants = 0},
                        2);
        std::filesystem::create_directories(deltaFile().parent_path());
        std::ofstream(deltaFile(), std::ios::binary) << delta.files.at("Product.csv");
        deltaRows = 10000;
        UpdateManager::shared().setCSVFileSource([](const PlatformDataBaseFileType& type) {
            if (type.kind != PlatformDataBaseFileType::Kind::catalogUpdate) return UpdateManager::CSVFiles{};
            return UpdateManager::CSVFiles{{"Product", deltaFile()}};
        });
        return true;
    }();
    (void)ready;
}

void freshCopy() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(working().string() + suffix, ignored);
    std::filesystem::copy_file(pristine(), working());
}

void BM_DeltaUpdate_UpdateManager(benchmark::State& state) {
    prepare();
    auto& main = dispatch::DispatchQueue::main();
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy();
        Manager::platformRealmConfigurator(working());
        state.ResumeTiming();
        bool done = false;
        bool success = false;
        UpdateManager::shared().updateCatalog(PlatformDataBaseFileType::catalogUpdate(), nullptr,
                                              [&](bool ok, std::optional<KovaError>) {
                                                  success = ok;
                                                  done = true;
                                              });
        main.runUntil([&] { return done; }, 600);
        if (!success) state.SkipWithError("delta update failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(deltaRows));
}
BENCHMARK(BM_DeltaUpdate_UpdateManager)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows from the same file, upserted by one prepared statement in one transaction.
void BM_DeltaUpdate_BareSqliteUpsert(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy();
        state.ResumeTiming();
        sqlite3* raw = nullptr;
        sqlite3_open(working().c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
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
        auto reader = CSVParser::csv(deltaFile());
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
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(upsert);
        sqlite3_close(raw);
        if (rows != deltaRows) state.SkipWithError("not every row was written");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(deltaRows));
}
BENCHMARK(BM_DeltaUpdate_BareSqliteUpsert)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
