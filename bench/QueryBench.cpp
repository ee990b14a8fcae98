// The product query engine on the shared generated 50,000-product catalogue: a filtered and
// sorted shelf query beside the same query written by hand in SQL, a one-word search (the
// engine's run, end to end through the query thread, and the naive scan it avoids), and the
// filter tree of a 5,000-product shelf (built again, and built first after a catalogue change).
#include "CatalogGenerator.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/query/ProductFilterData.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using namespace kartova;
using F = ProductsFilterType;

constexpr double kLowPrice = 5.0;
constexpr double kHighPrice = 35.0;
constexpr std::size_t kVisibleRows = 30;

constexpr int kProducts = 50000;
/// Ten shelves of 5,000 products each (two top categories of five); this is the first.
constexpr const char* kLargeShelf = "c1-1";

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

const catalog_generator::Catalog& generated() {
    static const catalog_generator::Catalog catalog = [] {
        catalog_generator::CatalogSpec spec;
        spec.products = kProducts;
        spec.variantsPerProduct = 5;
        spec.stores = 200;
        spec.topCategories = 2;
        spec.subCategoriesPerTop = 5;
        spec.brands = 300;
        spec.promotions = 60;
        return catalog_generator::generate(spec);
    }();
    return catalog;
}

// The shared generated catalogue, the settings lists and the platform's filter configuration,
// once per process.
std::shared_ptr<db::Database> catalogue() {
    static std::shared_ptr<db::Database> database = [] {
        Utilities::setPrintSink([](std::string_view) {});
        dispatch::DispatchQueue::main().bindToCurrentThread();
        const auto bundle = benchFolder() / "bundle";
        std::filesystem::create_directories(bundle);
        foundation::FileLocations::setRoot(benchFolder() / "root");
        foundation::FileLocations::setBundleResources(bundle);
        for (const char* name : {"Data", "StaticData", "Downloaded", "Platform"}) {
            std::ofstream(bundle / (std::string(name) + ".plist"))
                << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>)";
        }
        Manager::defaultsSave(Json::parse(R"([{"name":"TWO_LEVELS","values":[{"type":"promotions","order":1}]}])"),
                              Platform::Data::Filters::path, DataStorageIdentificators::platform);
        catalog_generator::writeDatabase(generated(), benchFolder() / "catalogue.kdb");
        Manager::platformRealmConfigurator(benchFolder() / "catalogue.kdb");
        return db::Database::open();
    }();
    return database;
}

// Ten of the catalogue's brands, spread over the alphabet.
const std::vector<std::string>& shelfBrands() {
    static const std::vector<std::string> brands = [] {
        std::set<std::string> all;
        for (const auto& product : generated().products) all.insert(product.brand);
        std::vector<std::string> b;
        std::size_t i = 0;
        for (const auto& brand : all) {
            if (i++ % 7 == 0 && b.size() < 10) b.push_back(brand);
        }
        return b;
    }();
    return brands;
}

std::vector<F> shelfFilters() {
    std::vector<F> filters;
    for (const auto& brand : shelfBrands()) filters.push_back(F::brand(brand));
    filters.push_back(F::price(kLowPrice, kHighPrice));
    filters.push_back(F::plain(F::Kind::available));
    return filters;
}

void BM_ShelfQuery_ProductManager(benchmark::State& state) {
    auto db = catalogue();
    const auto manager = ProductManager::create();
    manager->newQuery(std::nullopt, shelfFilters(), {ProductSortingTypes::priceLow}, nullptr);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto shelf = manager->applyProductsFilters(nullptr, std::nullopt);
        found = shelf->count();
        for (std::size_t i = 0; i < std::min(found, kVisibleRows); ++i) {
            benchmark::DoNotOptimize((*shelf)[i].productName());
        }
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK(BM_ShelfQuery_ProductManager)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShelfQuery_HandWrittenSql(benchmark::State& state) {
    auto db = catalogue();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db->configuration().file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::string sql =
        "SELECT p._id FROM Product p WHERE p.productBrand IN (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
        "AND p.productSortPrice BETWEEN ?11 AND ?12 AND EXISTS (SELECT 1 FROM \"Product.productVariants\" l "
        "JOIN ProductVariant v ON v._id = l.value WHERE l.owner = p._id AND v.productVariantInventoryAvailable = 1) "
        "AND p.productIsActive = 1 ORDER BY p.productSortPrice, p._id";
    sqlite3_stmt* query = nullptr;
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(raw, sql.c_str(), -1, &query, nullptr);
    sqlite3_prepare_v2(raw, "SELECT productId, productName, productBrand, productSortPrice, productRank FROM Product WHERE _id = ?1",
                       -1, &row, nullptr);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto& brands = shelfBrands();
        for (int i = 0; i < static_cast<int>(brands.size()); ++i) {
            sqlite3_bind_text(query, i + 1, brands[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_double(query, 11, kLowPrice);
        sqlite3_bind_double(query, 12, kHighPrice);
        std::vector<std::int64_t> ids;
        while (sqlite3_step(query) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(query, 0));
        sqlite3_reset(query);
        found = ids.size();
        for (std::size_t i = 0; i < std::min(found, kVisibleRows); ++i) {
            sqlite3_bind_int64(row, 1, ids[i]);
            if (sqlite3_step(row) == SQLITE_ROW) {
                std::string name(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
                benchmark::DoNotOptimize(name);
            }
            sqlite3_reset(row);
        }
    }
    state.counters["rows"] = static_cast<double>(found);
    sqlite3_finalize(query);
    sqlite3_finalize(row);
    sqlite3_close(raw);
}
BENCHMARK(BM_ShelfQuery_HandWrittenSql)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

std::shared_ptr<ProductManager> searchManager(const std::string& text) {
    const auto manager = ProductManager::create();
    manager->newQuery(std::nullopt, {F::search(text, true)}, {ProductSortingTypes::searchSorting}, nullptr);
    return manager;
}

// The search run itself, on the calling thread.
void BM_SearchOneWord(benchmark::State& state) {
    auto db = catalogue();
    const auto manager = searchManager("chocolate");
    manager->applyProductsFiltersForSearch();  // builds the search index once
    std::size_t found = 0;
    for (auto _ : state) {
        const auto ids = manager->applyProductsFiltersForSearch();
        found = ids ? ids->size() : 0;
    }
    state.counters["ids"] = static_cast<double>(found);
    state.counters["matches"] = static_cast<double>(manager->currentProducts()->resolve()->count());
}
BENCHMARK(BM_SearchOneWord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From the request on the main thread to the ids in the result block.
void BM_SearchOneWord_EndToEnd(benchmark::State& state) {
    auto db = catalogue();
    const auto manager = searchManager("chocolate");
    manager->applyProductsFiltersForSearch();
    auto& main = dispatch::DispatchQueue::main();
    for (auto _ : state) {
        bool done = false;
        manager->getResult(nullptr, [&](ProductManager::Result) { done = true; });
        main.runUntil([&] { return done; }, 60);
    }
}
BENCHMARK(BM_SearchOneWord_EndToEnd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the search index saves: the search predicate scanning every product.
void BM_SearchOneWord_NaiveScan(benchmark::State& state) {
    auto db = catalogue();
    const auto predicate = *ProductsFilterType::buildPredicateForSearch("chocolate", true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->objects<Product>().filter(predicate).sorted({{"productRank", false}}).count());
    }
}
BENCHMARK(BM_SearchOneWord_NaiveScan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FilterTree_5000(benchmark::State& state) {
    auto db = catalogue();
    const auto shelf = db->object<Categories>(db::Value(std::string(kLargeShelf)))->categoryProducts().sorted({});
    const auto manager = ProductManager::create();
    std::size_t groups = 0;
    for (auto _ : state) groups = manager->fetchFilters(shelf).size();
    state.counters["products"] = static_cast<double>(shelf.count());
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FilterTree_5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first build after the catalogue changed: the product data kept for the tree is read anew.
void BM_FilterTree_5000_FirstBuild(benchmark::State& state) {
    auto db = catalogue();
    const auto shelf = db->object<Categories>(db::Value(std::string(kLargeShelf)))->categoryProducts().sorted({});
    const auto manager = ProductManager::create();
    std::size_t groups = 0;
    for (auto _ : state) {
        ProductFilterData::invalidate();
        groups = manager->fetchFilters(shelf).size();
    }
    state.counters["products"] = static_cast<double>(shelf.count());
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FilterTree_5000_FirstBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
