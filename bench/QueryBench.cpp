// The product query engine on generated catalogues of 50,000 and 200,000 products (the argument;
// the search also at 5,000),
// each path beside the best SQLite does with the same file in the same process, with the ratio
// of their medians: the filtered and sorted shelf query beside its hand-written SQL over the
// covering index; a one-word search beside an FTS5 trigram table whose rowids are the rank
// order, warm and first after a catalogue change; reading a shelf's filter data beside a facet
// table of the same bytes. The filter tree's build is timed beside the way before (the records),
// with no ratio. Each iteration asks something new of both sides (the price range's top, the
// word). Run one size with --benchmark_filter=/50000 or /200000. The search's peer reads its
// match set and the hundred best's ids in one read transaction, as ours reads them.
#include "CatalogGenerator.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/ProductFilterData.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/PackedRows.hpp"

#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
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
// A word of the generated catalogue in some 7 % of its products.
constexpr const char* kWord = "cheese";

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

// Ten shelves (two top categories of five), the first of which is the filter tree's.
catalog_generator::CatalogSpec specOf(int products) { return kartova::bench::generatedCatalogueSpec(products, 2, 5); }

struct Catalogue {
    std::filesystem::path file;
    std::vector<std::string> brands;  // ten of the catalogue's brands, spread over the alphabet
    // The words of the products' names and brands (letters only, three or more, lower case)
    // that each are in 1 % to 30 % of the products, in alphabetical order: what a shopper finds
    // something for. A word the catalogue lacks measures an empty search.
    std::vector<std::string> words;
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
        c.words = kartova::bench::searchWordsOf(generated);
        std::size_t i = 0;
        for (const auto& brand : all) {
            if (i++ % 7 == 0 && c.brands.size() < 10) c.brands.push_back(brand);
        }
        it = made.emplace(products, std::move(c)).first;
        // The file as a device holds it after its first commit (the store pass that follows a
        // download): with the packed data every commit keeps current.
        Manager::platformRealmConfigurator(it->second.file);
        if (const auto database = db::Database::open()) {
            if (const auto error = database->write([] {})) std::fprintf(stderr, "first commit: %s\n", error->c_str());
        }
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
// as ours; without `mapped` it reads with read calls, as a query thread's new connection does.
sqlite3* rawConnection(const std::filesystem::path& file, bool mapped = true) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    if (mapped) sqlite3_exec(raw, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    return raw;
}

// The shelf: ten brands, a price range, available products, by price; its count and the 30
// rows a screen shows. The range's top moves a cent each iteration, as a shopper's slider does:
// neither side answers from a count or a result it kept.
void BM_ShelfQuery(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    const auto manager = ProductManager::create();
    const auto ask = [&](double high) {
        std::vector<F> filters;
        for (const auto& brand : info->brands) filters.push_back(F::brand(brand));
        filters.push_back(F::price(kLowPrice, high));
        filters.push_back(F::plain(F::Kind::available));
        manager->newQuery(std::nullopt, filters, {ProductSortingTypes::priceLow}, nullptr);
    };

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
    double high = kHighPrice;
    const auto bind = [&](sqlite3_stmt* s) {
        for (int i = 0; i < static_cast<int>(info->brands.size()); ++i) {
            sqlite3_bind_text(s, i + 1, info->brands[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_STATIC);
        }
        sqlite3_bind_double(s, 11, kLowPrice);
        sqlite3_bind_double(s, 12, high);
    };
    std::size_t oursFound = 0;
    std::size_t bestFound = 0;
    bool agreed = true;
    int iteration = 0;
    sideBySide(
        state,
        [&] {
            high = kHighPrice + 0.01 * ++iteration;
            ask(high);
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
            agreed = agreed && oursFound == bestFound;
        });
    if (!agreed) state.SkipWithError("the shelf and the hand-written SQL disagree");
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

// The searches of a run: the catalogue's words a shopper searches for one after another, one
// per iteration and none twice in a run (more words than iterations), each in a few percent of
// the catalogue: no side answers a search from one it ran before, nor scores a product whose
// category it kept.
constexpr std::size_t kSearches = 45;

// The best SQLite does for the full match set of one word: a trigram FTS5 table of the same
// folded texts whose rowids are the products' rank order, in a file of its own (made once per
// size). A match's rowids come in rank order straight from the index: no row is read, nothing is
// sorted; the hundred best's ids are then read by rank.
std::filesystem::path rankedTrigramFile(const Catalogue& info) {
    auto file = info.file;
    file.replace_extension(".ranked-fts.sqlite");
    if (std::filesystem::exists(file)) return file;
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    db::detail::registerTextFunctions(raw);
    const std::string attach = "ATTACH DATABASE '" + info.file.string() + "' AS cat";
    const std::string folded =
        "kv_fold(p.productName, 3), kv_fold(p.productBrand, 3), kv_fold(p.productKeywords, 3), "
        "kv_fold(p.productSecondTitle, 3)";
    const std::string build =
        attach +
        "; BEGIN; CREATE TABLE ranked (rank INTEGER PRIMARY KEY, productId TEXT NOT NULL); "
        "INSERT INTO ranked (productId) SELECT productId FROM cat.Product ORDER BY productRank DESC, _id; "
        "CREATE VIRTUAL TABLE search USING fts5(productName, productBrand, productKeywords, productSecondTitle, "
        "content='', tokenize='trigram case_sensitive 1'); "
        "INSERT INTO search (rowid, productName, productBrand, productKeywords, productSecondTitle) SELECT r.rank, " +
        folded + " FROM ranked r JOIN cat.Product p ON p.productId = r.productId ORDER BY r.rank; COMMIT; DETACH cat";
    char* error = nullptr;
    if (sqlite3_exec(raw, build.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "ranked trigram table: %s\n", error ? error : "?");
        sqlite3_free(error);
    }
    sqlite3_close(raw);
    return file;
}

// The peer's reads of one search go in one read transaction, as the SDK's do: each statement
// on its own would be a transaction of its own, every one taking the file's lock and reading
// its header again.
struct RankedTrigramLookup {
    explicit RankedTrigramLookup(const std::filesystem::path& file, bool mapped = true)
        : raw(rawConnection(file, mapped)) {
        sqlite3_prepare_v2(raw, "SELECT rowid FROM search WHERE search MATCH ?1", -1, &match, nullptr);
        sqlite3_prepare_v2(raw, "SELECT productId FROM ranked WHERE rank = ?1", -1, &id, nullptr);
        sqlite3_prepare_v2(raw, "BEGIN", -1, &begin, nullptr);
        sqlite3_prepare_v2(raw, "COMMIT", -1, &commit, nullptr);
    }
    ~RankedTrigramLookup() {
        sqlite3_finalize(match);
        sqlite3_finalize(id);
        sqlite3_finalize(begin);
        sqlite3_finalize(commit);
        sqlite3_close(raw);
    }
    // The whole match set (its size) and the best hundred's ids.
    std::size_t run(const std::string& word) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        const std::size_t found = read(word);
        sqlite3_step(commit);
        sqlite3_reset(commit);
        return found;
    }
    std::size_t read(const std::string& word) {
        const std::string text = "\"" + word + "\"";
        sqlite3_bind_text(match, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::int64_t> ranks;
        while (sqlite3_step(match) == SQLITE_ROW) ranks.push_back(sqlite3_column_int64(match, 0));
        sqlite3_reset(match);
        std::vector<std::string> best;
        for (std::size_t i = 0; i < std::min<std::size_t>(ranks.size(), 100); ++i) {
            sqlite3_bind_int64(id, 1, ranks[i]);
            if (sqlite3_step(id) == SQLITE_ROW) best.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(id, 0)));
            sqlite3_reset(id);
        }
        benchmark::DoNotOptimize(best);
        return ranks.size();
    }
    sqlite3* raw;
    sqlite3_stmt* match = nullptr;
    sqlite3_stmt* id = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
};

// One word: the whole match set (counted), the best hundred by rank scored and ordered.
void BM_SearchOneWord(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    searchManager(kWord)->applyProductsFiltersForSearch();
    RankedTrigramLookup best(rankedTrigramFile(*info));
    if (info->words.size() <= kSearches) {
        state.SkipWithError("the catalogue has fewer words than the run has searches");
        return;
    }
    std::size_t matches = 0;
    std::size_t bestMatches = 0;
    std::vector<double> found;
    bool agreed = true;
    std::size_t iteration = 0;
    std::string word;
    sideBySide(
        state,
        [&] {
            word = info->words[++iteration % info->words.size()];
            const auto manager = searchManager(word);
            const auto ids = manager->applyProductsFiltersForSearch();
            benchmark::DoNotOptimize(ids);
            matches = manager->currentProducts()->resolve()->count();
        },
        [&] {
            bestMatches = best.run(word);
            agreed = agreed && matches == bestMatches && matches > 0;
            found.push_back(static_cast<double>(matches));
        });
    if (!agreed) state.SkipWithError("the search and the trigram lookup disagree, or a word matched nothing");
    state.counters["matches"] = median(found);
}
BENCHMARK(BM_SearchOneWord)->Arg(5000)->Arg(50000)->Arg(200000)->Iterations(static_cast<benchmark::IterationCount>(kSearches))->Unit(benchmark::kMillisecond);

// A commit to the catalogue that changes nothing a search returns: one product's rating moves.
// Every connection's cached pages of the file are then stale, as after a delta.
void changeCatalogue(db::Database& database) {
    static double rate = 1.0;
    rate = rate == 1.0 ? 2.0 : 1.0;
    auto product = database.objects<Product>().first();
    database.write([&] { product->setValue("productRate", db::Value(rate)); });
    Manager::catalogueChanged();
}

// What a launch starts without: the process's caches of the catalogue's categories (the search's
// scored names, leaf counts). A commit that writes a category, its values unchanged, makes them
// stale, as a new process has none.
void forgetCategories(db::Database& database) {
    auto category = database.objects<Categories>().first();
    database.write([&] { category->setValue("categoryName", db::Value(category->categoryName())); });
}

// The first search after the catalogue changed (a delta: a commit to the file; with `launch`,
// also no connection of an earlier search is left and no category is known, as after a launch): nothing is rebuilt, the
// search tables are in the file. On a new worker thread, as each search has; the best way opens
// a connection of its own on its own thread each time, reading without a mapping as ours first does. Both sides read the whole match set and
// the best hundred: ours_ms is until our search has both (the filter tree's products follow on
// the same thread), the ratio's; first_ms until the shelf has the scored ids it shows (what the
// shopper waits for first).
void BM_SearchFirstAfterChange(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    const bool launch = state.range(1) != 0;
    const auto peer = rankedTrigramFile(*info);
    std::size_t matches = 0;
    std::size_t bestMatches = 0;
    bool agreed = true;
    Clock::time_point heard;
    std::optional<db::ThreadSafeReference<db::Results<Product>>> reference;
    std::string word = kWord;
    const auto search = [&] {
        dispatch::Thread worker("ProductQueriesThread", [&](dispatch::Thread&) {
            const auto manager = searchManager(word);
            benchmark::DoNotOptimize(manager->applyProductsFiltersForSearch([&](const auto& ids) {
                heard = Clock::now();
                benchmark::DoNotOptimize(ids);
            }));
            reference = manager->currentProducts();
        });
        worker.start();
        worker.join();
    };
    // The match set's count, read where the shelf reads it (the main thread's connection), from the
    // ids the search read: outside the timing, as the best way's count is its vector's size.
    const auto count = [&] { matches = reference ? reference->resolve()->count() : 0; };
    // An earlier search, as a shopper's session has had.
    search();
    count();
    std::vector<double> firstMs;
    std::vector<double> oursMs;
    std::vector<double> bestMs;
    std::size_t iteration = 0;
    for (auto _ : state) {
        // A word of its own each time, on both sides: no product's category or count is known
        // from the search before.
        word = info->words[++iteration % info->words.size()];
        changeCatalogue(*db);
        if (launch) forgetCategories(*db);
        // The catalogue's writers bring its search file up to date after their commits, off the
        // main thread and outside the search's time (these commits change nothing it mirrors).
        if (!CatalogueSearchFile::bringUpToDate(db::Configuration::defaultConfiguration())) {
            state.SkipWithError("the search file could not be brought up to date");
            return;
        }
        if (launch) db::closeIdleConnections();
        const auto ours = [&] {
            const auto start = Clock::now();
            search();
            oursMs.push_back(millisecondsSince(start));
            firstMs.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
            count();
        };
        const auto best = [&] {
            const auto start = Clock::now();
            std::thread([&] {
                // A new connection's first read costs less without a fresh mapping (see ours).
                RankedTrigramLookup lookup(peer, false);
                bestMatches = lookup.run(word);
            }).join();
            bestMs.push_back(millisecondsSince(start));
        };
        // Each side goes first in every other iteration: the one that follows the change finds
        // the processor's caches full of it, the other finds SQLite's code where the first left it.
        if (iteration % 2 == 0) {
            ours();
            best();
        } else {
            best();
            ours();
        }
        agreed = agreed && matches == bestMatches && matches > 0;
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["first_ms"] = median(firstMs);
    state.counters["best_ms"] = median(bestMs);
    state.counters["ratio"] = median(bestMs) > 0 ? median(oursMs) / median(bestMs) : 0;
    if (!agreed) state.SkipWithError("the search and the trigram lookup disagree, or a word matched nothing");
}
BENCHMARK(BM_SearchFirstAfterChange)
    ->ArgNames({"products", "launch"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// From the request on the main thread to the ids in the result block, a word of its own each time.
void BM_SearchOneWord_EndToEnd(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    auto& main = dispatch::DispatchQueue::main();
    std::size_t iteration = 0;
    for (auto _ : state) {
        const auto manager = searchManager(info->words[++iteration % info->words.size()]);
        bool done = false;
        manager->getResult(nullptr, [&](ProductManager::Result) { done = true; });
        main.runUntil([&] { return done; }, 60);
    }
}
BENCHMARK(BM_SearchOneWord_EndToEnd)->Arg(50000)->Arg(200000)->Iterations(20)->Unit(benchmark::kMillisecond);

// The filter tree of the first of the ten shelves (a tenth of the catalogue): built again (the
// product data kept from a build before), first after a launch (kept data forgotten, the file's
// packed product data read) and first after a change (a commit to the catalogue, which packs the
// changed products again, outside the timing). Beside each, the same build with the product data
// read from the records alone, as before the packed rows (none kept or read).
void BM_FilterTree(benchmark::State& state) {
    auto db = catalogue(static_cast<int>(state.range(0)));
    const auto shelf = db->object<Categories>(db::Value(std::string("c1-1")))->categoryProducts().sorted({});
    const auto manager = ProductManager::create();
    const int kind = static_cast<int>(state.range(1));  // 0 again, 1 after a launch, 2 after a change
    // Packs the file's rows (a commit); the records' build reads as if none were kept.
    db::packRowsNow(*db, ProductFilterData::kPackedName);
    const auto hide = [&](bool hidden) {
        if (hidden) {
            db::forgetPackedRows(ProductFilterData::kPackedName);
        } else {
            ProductFilterData::keepPacked();
        }
    };
    const auto build = [&] {
        // After a change: the records' build follows a commit that packed nothing.
        if (kind == 2) changeCatalogue(*db);
        if (kind != 0) ProductFilterData::invalidate();
        const auto start = Clock::now();
        const auto size = manager->fetchFilters(shelf).size();
        return std::pair{millisecondsSince(start), size};
    };
    manager->fetchFilters(shelf);
    std::vector<double> oursMs;
    std::vector<double> recordsMs;
    std::size_t groups = 0;
    std::size_t recordGroups = 0;
    for (auto _ : state) {
        const auto [ours, size] = build();
        oursMs.push_back(ours);
        groups = size;
        hide(true);
        const auto [records, recordSize] = build();
        recordsMs.push_back(records);
        recordGroups = recordSize;
        hide(false);
    }
    // No ratio: the records' build is the way before, not a best way beside it.
    state.counters["ours_ms"] = median(oursMs);
    state.counters["records_ms"] = median(recordsMs);
    state.counters["products"] = static_cast<double>(shelf.count());
    state.counters["groups"] = static_cast<double>(groups);
    if (groups != recordGroups) state.SkipWithError("the packed and the records' trees differ");
}
BENCHMARK(BM_FilterTree)
    ->ArgNames({"products", "kind"})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({50000, 2})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Args({200000, 2})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// What reading the first shelf's product data for its tree costs, each way measured once per
// iteration on the same rows (cold kept data; the file's pages warm in every way):
//   records    the product records and lists, every list of every product in one query (before);
//   aggregate  the distinct values the tree needs, answered by SQL from the list tables' covering
//              (owner, pos, value) indexes and the rows' brand, price and rate (no per-product data:
//              a lower bound, since the tree also needs where each value first occurs);
//   facets     a table of one row per product with its packed data, read by row id;
//   packed     the packed rows the file keeps, 256 products a row (what the tree reads now).
// The ratio is packed's to facets', the way that reads the same bytes (aggregate reads less: a
// lower bound, not the same answer; records is the way before).
void BM_FilterTreeReads(benchmark::State& state) {
    const Catalogue* info = nullptr;
    auto db = catalogue(static_cast<int>(state.range(0)), &info);
    db::packRowsNow(*db, ProductFilterData::kPackedName);
    // Packing every product again, as the first commit of a file or a delta that touches every
    // chunk does: every chunk noted stale, then one commit.
    double packAllMs = 0;
    {
        db->beginWrite();
        auto& connection = db->impl().connection;
        connection.exec("INSERT OR IGNORE INTO \"Product.filterData.stale\" (chunk) SELECT DISTINCT _id >> 8 FROM Product");
        const auto start = Clock::now();
        db->commitWrite();
        packAllMs = millisecondsSince(start);
    }
    const auto shelf = db->object<Categories>(db::Value(std::string("c1-1")))->categoryProducts().sorted({});
    shelf.core().loadAll();
    const auto rows = db::rowIds(shelf.core());
    std::vector<std::int64_t> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    std::string json = "[";
    for (const auto row : sorted) json += (json.size() > 1 ? "," : "") + std::to_string(row);
    json += "]";

    // The per-product facet table, in a file of its own beside the catalogue.
    const auto facetsFile = benchFolder() / ("facets-" + std::to_string(state.range(0)) + ".sqlite");
    std::filesystem::remove(facetsFile);
    sqlite3* facets = nullptr;
    sqlite3_open(facetsFile.c_str(), &facets);
    sqlite3_exec(facets, "PRAGMA cache_size = -65536; PRAGMA mmap_size = 1073741824;", nullptr, nullptr, nullptr);
    sqlite3_exec(facets, "CREATE TABLE facet (id INTEGER PRIMARY KEY, data BLOB NOT NULL)", nullptr, nullptr, nullptr);
    {
        const auto everyProduct = db->objects<Product>();
        everyProduct.core().loadAll();
        const auto productRows = db::rowIds(everyProduct.core());
        sqlite3_exec(facets, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* put = nullptr;
        sqlite3_prepare_v2(facets, "INSERT INTO facet VALUES (?1, ?2)", -1, &put, nullptr);
        const auto read = db::readPackedRows(*db, ProductFilterData::kPackedName, productRows);
        for (std::size_t i = 0; i < productRows.size(); ++i) {
            sqlite3_bind_int64(put, 1, productRows[i]);
            sqlite3_bind_blob(put, 2, read.rows[i].data(), static_cast<int>(read.rows[i].size()), SQLITE_STATIC);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
        sqlite3_finalize(put);
        sqlite3_exec(facets, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* facetRead = nullptr;
    sqlite3_prepare_v2(facets, "SELECT f.id, f.data FROM json_each(?1) j JOIN facet f ON f.id = j.value", -1, &facetRead,
                       nullptr);

    sqlite3* raw = rawConnection(info->file);
    std::vector<sqlite3_stmt*> aggregates;
    for (const char* sql :
         {"SELECT DISTINCT value FROM \"Product.productAttributes\" WHERE owner IN (SELECT value FROM json_each(?1))",
          "SELECT DISTINCT value FROM \"Product.productPromotions\" WHERE owner IN (SELECT value FROM json_each(?1))",
          "SELECT DISTINCT p.value FROM \"ProductVariant.productVariantInventoryPromotions\" p WHERE p.owner IN "
          "(SELECT (SELECT l.value FROM \"Product.productVariants\" l WHERE l.owner = j.value ORDER BY l.pos LIMIT 1) "
          "FROM json_each(?1) j)",
          "SELECT DISTINCT productBrand FROM Product WHERE _id IN (SELECT value FROM json_each(?1))",
          "SELECT min(productSortPrice), max(productSortPrice), max(productRate) FROM Product WHERE _id IN (SELECT value "
          "FROM json_each(?1))"}) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
        aggregates.push_back(s);
    }

    std::vector<double> records, aggregate, facetMs, packed;
    std::size_t read = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        read = ProductFilterData::readRecords(*db, sorted).size();
        records.push_back(millisecondsSince(start));

        start = Clock::now();
        std::size_t values = 0;
        for (auto* s : aggregates) {
            sqlite3_bind_text(s, 1, json.c_str(), -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW) ++values;
            sqlite3_reset(s);
        }
        benchmark::DoNotOptimize(values);
        aggregate.push_back(millisecondsSince(start));

        start = Clock::now();
        std::size_t bytes = 0;
        sqlite3_bind_text(facetRead, 1, json.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(facetRead) == SQLITE_ROW) bytes += static_cast<std::size_t>(sqlite3_column_bytes(facetRead, 1));
        sqlite3_reset(facetRead);
        benchmark::DoNotOptimize(bytes);
        facetMs.push_back(millisecondsSince(start));

        start = Clock::now();
        const auto fromPacked = ProductFilterData::readPacked(*db, sorted);
        packed.push_back(millisecondsSince(start));
        if (fromPacked.size() != read || !fromPacked.back()) state.SkipWithError("a product lacks its packed data");
    }
    state.counters["records_ms"] = median(records);
    state.counters["aggregate_ms"] = median(aggregate);
    state.counters["facets_ms"] = median(facetMs);
    state.counters["packed_ms"] = median(packed);
    state.counters["pack_all_ms"] = packAllMs;
    // Beside the best way that reads the same bytes: the facet table.
    state.counters["ratio"] = median(facetMs) > 0 ? median(packed) / median(facetMs) : 0;
    state.counters["products"] = static_cast<double>(read);
    for (auto* s : aggregates) sqlite3_finalize(s);
    sqlite3_finalize(facetRead);
    sqlite3_close(raw);
    sqlite3_close(facets);
    std::filesystem::remove(facetsFile);
}
BENCHMARK(BM_FilterTreeReads)->Arg(50000)->Arg(200000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
