// The product query engine on generated catalogues of 50,000 and 200,000 products (the argument),
// each path beside the best SQLite does with the same file in the same process, with the ratio
// of their medians: the filtered and sorted shelf query beside its hand-written SQL over the
// covering index; a one-word search beside a bare trigram lookup of the search table, warm and
// first after a catalogue change; the filter tree of a shelf (built again, and built first after a
// catalogue change). Run one size with --benchmark_filter=/50000 or /200000.
#include "CatalogGenerator.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/query/ProductFilterData.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace kartova;
using F = ProductsFilterType;
using Clock = std::chrono::steady_clock;

constexpr double kLowPrice = 5.0;
constexpr double kHighPrice = 35.0;
constexpr std::size_t kVisibleRows = 30;
constexpr const char* kWord = "chocolate";

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

catalog_generator::CatalogSpec specOf(int products) {
    catalog_generator::CatalogSpec spec;
    spec.products = products;
    spec.variantsPerProduct = 5;
    spec.stores = 200;
    // Ten shelves (two top categories of five), the first of which is the filter tree's.
    spec.topCategories = 2;
    spec.subCategoriesPerTop = 5;
    spec.brands = 300;
    spec.promotions = 60;
    return spec;
}

struct Catalogue {
    std::filesystem::path file;
    std::vector<std::string> brands;  // ten of the catalogue's brands, spread over the alphabet
};

void setUpProcess() {
    static const bool done = [] {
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
        return true;
    }();
    (void)done;
}

// The generated catalogue of `products`, written once per process and size, installed as the
// default configuration; the open connection of this thread.
std::shared_ptr<db::Database> catalogue(int products, const Catalogue** info = nullptr) {
    setUpProcess();
    static std::map<int, Catalogue> made;
    auto it = made.find(products);
    if (it == made.end()) {
        const auto generated = catalog_generator::generate(specOf(products));
        Catalogue c;
        c.file = benchFolder() / ("catalogue-" + std::to_string(products) + ".kdb");
        catalog_generator::writeDatabase(generated, c.file);
        std::set<std::string> all;
        for (const auto& product : generated.products) all.insert(product.brand);
        std::size_t i = 0;
        for (const auto& brand : all) {
            if (i++ % 7 == 0 && c.brands.size() < 10) c.brands.push_back(brand);
        }
        it = made.emplace(products, std::move(c)).first;
    }
    if (info) *info = &it->second;
    if (db::Configuration::defaultConfiguration().file != it->second.file) {
        Manager::platformRealmConfigurator(it->second.file);
    }
    return db::Database::open();
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times this project's path and the best way, one after the other in each iteration, and
// reports both medians and their ratio.
template <class Ours, class Best>
void sideBySide(benchmark::State& state, Ours&& ours, Best&& best) {
    std::vector<double> oursMs;
    std::vector<double> bestMs;
    for (auto _ : state) {
        auto start = Clock::now();
        ours();
        oursMs.push_back(millisecondsSince(start));
        start = Clock::now();
        best();
        bestMs.push_back(millisecondsSince(start));
    }
    const double o = median(oursMs);
    const double b = median(bestMs);
    state.counters["ours_ms"] = o;
    state.counters["best_ms"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
}

// A read-only connection of its own to the same file, with the same page cache and file mapping
// as ours.
sqlite3* rawConnection(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    return raw;
}

// The shelf: ten brands, a price range, available products, by price; its count and the 30
// rows a screen shows.
void BM_ShelfQuery(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    std::vector<F> filters;
    for (const auto& brand : info->brands) filters.push_back(F::brand(brand));
    filters.push_back(F::price(kLowPrice, kHighPrice));
    filters.push_back(F::plain(F::Kind::available));
    const auto manager = ProductManager::create();
    manager->newQuery(std::nullopt, filters, {ProductSortingTypes::priceLow}, nullptr);

    sqlite3* raw = rawConnection(info->file);
    sqlite3_stmt* query = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* row = nullptr;
    const std::string where =
        "FROM Product WHERE productBrand IN (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) AND productIsActive = 1 AND "
        "anyVariantAvailable = 1 AND productSortPrice BETWEEN ?11 AND ?12";
    sqlite3_prepare_v2(raw, ("SELECT _id " + where + " ORDER BY productSortPrice, _id LIMIT 30").c_str(), -1, &query,
                       nullptr);
    sqlite3_prepare_v2(raw, ("SELECT count(*) " + where).c_str(), -1, &count, nullptr);
    sqlite3_prepare_v2(raw, "SELECT productId, productName, productBrand, productSortPrice, productRank FROM Product WHERE _id = ?1",
                       -1, &row, nullptr);
    const auto bind = [&](sqlite3_stmt* s) {
        for (int i = 0; i < static_cast<int>(info->brands.size()); ++i) {
            sqlite3_bind_text(s, i + 1, info->brands[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_STATIC);
        }
        sqlite3_bind_double(s, 11, kLowPrice);
        sqlite3_bind_double(s, 12, kHighPrice);
    };
    std::size_t oursFound = 0;
    std::size_t bestFound = 0;
    sideBySide(
        state,
        [&] {
            const auto shelf = manager->applyProductsFilters(nullptr, std::nullopt);
            oursFound = shelf->count();
            for (std::size_t i = 0; i < std::min(oursFound, kVisibleRows); ++i) {
                benchmark::DoNotOptimize((*shelf)[i].productName());
            }
        },
        [&] {
            bind(count);
            sqlite3_step(count);
            bestFound = static_cast<std::size_t>(sqlite3_column_int64(count, 0));
            sqlite3_reset(count);
            bind(query);
            while (sqlite3_step(query) == SQLITE_ROW) {
                sqlite3_bind_int64(row, 1, sqlite3_column_int64(query, 0));
                if (sqlite3_step(row) == SQLITE_ROW) {
                    std::string name(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
                    benchmark::DoNotOptimize(name);
                }
                sqlite3_reset(row);
            }
            sqlite3_reset(query);
        });
    if (oursFound != bestFound) state.SkipWithError("the shelf and the hand-written SQL disagree");
    state.counters["rows"] = static_cast<double>(oursFound);
    sqlite3_finalize(query);
    sqlite3_finalize(count);
    sqlite3_finalize(row);
    sqlite3_close(raw);
}
BENCHMARK(BM_ShelfQuery)->Arg(50000)->Arg(200000)->Iterations(40)->Unit(benchmark::kMillisecond);

std::shared_ptr<ProductManager> searchManager(const std::string& text) {
    const auto manager = ProductManager::create();
    manager->newQuery(std::nullopt, {F::search(text, true)}, {ProductSortingTypes::searchSorting}, nullptr);
    return manager;
}

// The best SQLite does for the full match set of one word: the trigram search table, joined to
// the products, rank-ordered, every id read.
struct TrigramLookup {
    explicit TrigramLookup(const std::filesystem::path& file) : raw(rawConnection(file)) {
        sqlite3_prepare_v2(raw,
                           "SELECT p.productId FROM \"Product.search.3\" s JOIN Product p ON p._id = s.rowid "
                           "WHERE s.\"Product.search.3\" MATCH ?1 ORDER BY p.productRank DESC",
                           -1, &statement, nullptr);
    }
    ~TrigramLookup() {
        sqlite3_finalize(statement);
        sqlite3_close(raw);
    }
    std::size_t run(const std::string& word) {
        const std::string match = "{productName productSecondTitle productBrand productKeywords} : \"" + word + "\"";
        sqlite3_bind_text(statement, 1, match.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> ids;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_reset(statement);
        return ids.size();
    }
    sqlite3* raw;
    sqlite3_stmt* statement = nullptr;
};

// One word: the whole match set (counted), the best hundred by rank scored and ordered.
void BM_SearchOneWord(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    const auto manager = searchManager(kWord);
    manager->applyProductsFiltersForSearch();
    TrigramLookup best(info->file);
    std::size_t matches = 0;
    std::size_t bestMatches = 0;
    sideBySide(
        state,
        [&] {
            const auto ids = manager->applyProductsFiltersForSearch();
            benchmark::DoNotOptimize(ids);
            matches = manager->currentProducts()->resolve()->count();
        },
        [&] { bestMatches = best.run(kWord); });
    if (matches != bestMatches) state.SkipWithError("the search and the trigram lookup disagree");
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_SearchOneWord)->Arg(50000)->Arg(200000)->Iterations(40)->Unit(benchmark::kMillisecond);

// A commit to the catalogue that changes nothing a search returns: one product's rating moves.
// Every connection's cached pages of the file are then stale, as after a delta.
void changeCatalogue(db::Database& database) {
    static double rate = 1.0;
    rate = rate == 1.0 ? 2.0 : 1.0;
    auto product = database.objects<Product>().first();
    database.write([&] { product->setValue("productRate", db::Value(rate)); });
    Manager::catalogueChanged();
}

// The first search after the catalogue changed (a delta: a commit to the file; with `launch`,
// also no connection of an earlier search is left, as after a launch): nothing is rebuilt, the
// search tables are in the file. On a new worker thread, as each search has; the best way opens
// a connection of its own on its own thread each time. ours_ms is the time until the shelf has
// the scored ids it shows (what the shopper waits for); whole_ms until the whole match set is
// read too (the filter tree's products, which follow on the same thread).
void BM_SearchFirstAfterChange(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    const bool launch = state.range(1) != 0;
    std::size_t matches = 0;
    std::size_t bestMatches = 0;
    Clock::time_point heard;
    const auto search = [&] {
        dispatch::Thread worker("ProductQueriesThread", [&](dispatch::Thread&) {
            const auto manager = searchManager(kWord);
            benchmark::DoNotOptimize(manager->applyProductsFiltersForSearch([&](const auto& ids) {
                heard = Clock::now();
                benchmark::DoNotOptimize(ids);
            }));
            matches = manager->currentProducts()->resolve()->count();
        });
        worker.start();
        worker.join();
    };
    // An earlier search, as a shopper's session has had.
    search();
    std::vector<double> oursMs;
    std::vector<double> wholeMs;
    std::vector<double> bestMs;
    for (auto _ : state) {
        changeCatalogue(*db);
        if (launch) db::closeIdleConnections();
        auto start = Clock::now();
        search();
        wholeMs.push_back(millisecondsSince(start));
        oursMs.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
        start = Clock::now();
        std::thread([&] {
            TrigramLookup best(info->file);
            bestMatches = best.run(kWord);
        }).join();
        bestMs.push_back(millisecondsSince(start));
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["whole_ms"] = median(wholeMs);
    state.counters["best_ms"] = median(bestMs);
    state.counters["ratio"] = median(bestMs) > 0 ? median(oursMs) / median(bestMs) : 0;
    if (matches != bestMatches) state.SkipWithError("the search and the trigram lookup disagree");
}
BENCHMARK(BM_SearchFirstAfterChange)
    ->ArgNames({"products", "launch"})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// From the request on the main thread to the ids in the result block.
void BM_SearchOneWord_EndToEnd(benchmark::State& state) {
    auto db = catalogue(static_cast<int>(state.range(0)));
    const auto manager = searchManager(kWord);
    auto& main = dispatch::DispatchQueue::main();
    for (auto _ : state) {
        bool done = false;
        manager->getResult(nullptr, [&](ProductManager::Result) { done = true; });
        main.runUntil([&] { return done; }, 60);
    }
}
BENCHMARK(BM_SearchOneWord_EndToEnd)->Arg(50000)->Arg(200000)->Iterations(20)->Unit(benchmark::kMillisecond);

// The filter tree of the first of the ten shelves (a tenth of the catalogue), built again and
// built first after a catalogue change (the product data kept for the tree is read anew).
void BM_FilterTree(benchmark::State& state) {
    auto db = catalogue(static_cast<int>(state.range(0)));
    const auto shelf = db->object<Categories>(db::Value(std::string("c1-1")))->categoryProducts().sorted({});
    const auto manager = ProductManager::create();
    const bool first = state.range(1) != 0;
    // Built again: the product data is kept from a build before the timed ones.
    if (!first) manager->fetchFilters(shelf);
    std::size_t groups = 0;
    for (auto _ : state) {
        if (first) ProductFilterData::invalidate();
        groups = manager->fetchFilters(shelf).size();
    }
    state.counters["products"] = static_cast<double>(shelf.count());
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FilterTree)
    ->ArgNames({"products", "first"})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
