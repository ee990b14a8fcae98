// The catalogue model on a generated catalogue of realistic size: the shelf's text search of
// one word (end to end: search thread, query, scoring, delivery on the main queue) and the
// product lists of a category.
#include "CatalogGenerator.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kartova;

constexpr int kProducts = 50000;

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

std::atomic<double> lastSearchSeconds{0};

// The catalogue's words a shopper searches for (see searchWordsOf), kept when it is generated.
std::vector<std::string>& catalogueWords() {
    static std::vector<std::string> words;
    return words;
}

// Builds the catalogue once per process (the shared generator: 50,000 products, 5 variants,
// 200 stores, 200 shelves) and installs it as the default configuration.
std::shared_ptr<db::Database> catalogue() {
    static std::shared_ptr<db::Database> database = [] {
        Utilities::setPrintSink([](std::string_view line) {
            // The search logs its own duration: kept to tell it from the thread and queue hops.
            const auto at = line.find("finished in: ");
            const auto number = at == std::string_view::npos ? at : line.find_first_of("0123456789", at);
            if (number != std::string_view::npos) lastSearchSeconds = std::atof(std::string(line.substr(number)).c_str());
        });
        dispatch::DispatchQueue::main().bindToCurrentThread();
        catalog_generator::CatalogSpec spec;
        spec.products = kProducts;
        spec.variantsPerProduct = 5;
        spec.stores = 200;
        spec.topCategories = 10;
        spec.subCategoriesPerTop = 20;
        spec.brands = 300;
        const auto generated = catalog_generator::generate(spec);
        catalogueWords() = kartova::bench::searchWordsOf(generated);
        catalog_generator::writeDatabase(generated, benchFolder() / "catalogue.kdb");
        Manager::platformRealmConfigurator(benchFolder() / "catalogue.kdb");
        return db::Database::open();
    }();
    return database;
}

void BM_SearchOneWord(benchmark::State& state) {
    auto db = catalogue();
    auto& main = dispatch::DispatchQueue::main();
    std::size_t found = 0;
    double searchSeconds = 0;
    for (auto _ : state) {
        bool done = false;
        Manager::DBGetProductsWithSearchText("chocolate", true, [&](auto ids, bool) {
            found = ids ? ids->size() : 0;
            done = true;
        });
        main.runUntil([&] { return done; }, 60);
        searchSeconds += lastSearchSeconds;
    }
    state.counters["ids"] = static_cast<double>(found);
    state.counters["body_ms"] = 1000 * searchSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchOneWord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SearchTwoWordsKeepingDiacritics(benchmark::State& state) {
    auto db = catalogue();
    auto& main = dispatch::DispatchQueue::main();
    for (auto _ : state) {
        bool done = false;
        Manager::DBGetProductsWithSearchText("milk, bread", false, [&](auto, bool) { done = true; });
        main.runUntil([&] { return done; }, 60);
    }
}
BENCHMARK(BM_SearchTwoWordsKeepingDiacritics)->Unit(benchmark::kMillisecond);

// The database's share of a search: the word predicate over every active product, counted. A
// word of its own each iteration (none twice in a run): the same count asked again is answered
// by the count cache, which measures nothing of the predicate.
constexpr benchmark::IterationCount kPredicateSearches = 40;

void BM_SearchPredicateOnly(benchmark::State& state) {
    auto db = catalogue();
    const bool ignoreDiacritics = state.range(0) != 0;
    const auto& words = catalogueWords();
    if (words.size() <= static_cast<std::size_t>(kPredicateSearches)) {
        state.SkipWithError("the catalogue has fewer words than the run has searches");
        return;
    }
    std::size_t next = 0;
    std::size_t matched = 0;
    for (auto _ : state) {
        auto matching = db->objects<Product>()
                            .filter("productIsActive == %@", true)
                            .filter(Manager::buildPredicate(words[next++ % words.size()], ignoreDiacritics, db.get()))
                            .sorted({{"productRank", false}});
        matched += matching.count();
    }
    state.counters["matches"] = static_cast<double>(matched) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchPredicateOnly)->Arg(1)->Arg(0)->Iterations(kPredicateSearches)->Unit(benchmark::kMillisecond);

// What each search pays before its query: a connection of its own on a new thread.
void BM_OpenCatalogueOnNewThread(benchmark::State& state) {
    auto db = catalogue();
    for (auto _ : state) {
        std::thread([] { benchmark::DoNotOptimize(db::Database::open()); }).join();
    }
}
BENCHMARK(BM_OpenCatalogueOnNewThread)->Unit(benchmark::kMillisecond);

void BM_CategoryAvailableProductIds(benchmark::State& state) {
    auto db = catalogue();
    auto category = *db->object<Categories>(db::Value("c1-17"));
    for (auto _ : state) {
        auto ids = Categories(category).getAvailableProductsIds();
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_CategoryAvailableProductIds)->Unit(benchmark::kMillisecond);

void BM_CategoryPromoFirstFirstScreen(benchmark::State& state) {
    auto db = catalogue();
    auto category = *db->object<Categories>(db::Value("c3-2"));
    for (auto _ : state) {
        auto products = category.promoFirstProducts();
        std::size_t n = std::min<std::size_t>(products.count(), 20);
        for (std::size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(products[i].currentPrice());
    }
}
BENCHMARK(BM_CategoryPromoFirstFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
