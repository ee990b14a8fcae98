// The catalogue model on a generated catalogue of realistic size: the shelf's text search of
// one word (end to end: search thread, query, scoring, delivery on the main queue) and the
// product lists of a category.
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace kartova;

constexpr int kProducts = 50000;
constexpr int kVariantsPerProduct = 5;
constexpr int kStores = 200;
constexpr int kCategories = 200;

constexpr std::array<const char*, 40> kWords = {
    "milk",   "bread",  "cheese", "yogurt", "butter", "cream",  "juice",   "water",  "coffee", "tea",
    "rice",   "pasta",  "sauce",  "tomato", "apple",  "banana", "orange",  "lemon",  "potato", "onion",
    "chicken", "beef",  "fish",   "tuna",   "salmon", "eggs",   "flour",   "sugar",  "salt",   "pepper",
    "olive",  "oil",    "honey",  "jam",    "cereal", "cookie", "chocolate", "candy", "soap",  "shampoo"};

// Prefix and number ("p17"); appended in place, which GCC's string warnings follow correctly.
std::string named(std::string_view prefix, long long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / named("kartova-catalog-bench-", ::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

std::atomic<double> lastSearchSeconds{0};

// Builds the catalogue once per process and installs it as the default configuration.
std::shared_ptr<db::Database> catalogue() {
    static std::shared_ptr<db::Database> database = [] {
        Utilities::setPrintSink([](std::string_view line) {
            // The search logs its own duration: kept to tell it from the thread and queue hops.
            const auto at = line.find("finished in: ");
            const auto number = at == std::string_view::npos ? at : line.find_first_of("0123456789", at);
            if (number != std::string_view::npos) lastSearchSeconds = std::atof(std::string(line.substr(number)).c_str());
        });
        dispatch::DispatchQueue::main().bindToCurrentThread();
        Manager::platformRealmConfigurator(benchFolder() / "catalogue.kdb");
        auto db = db::Database::open();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> word(0, static_cast<int>(kWords.size()) - 1), percent(0, 99);
        std::uniform_real_distribution<double> price(0.5, 60.0);
        db->write([&] {
            for (int s = 0; s < kStores; ++s) {
                Store store;
                store.set("storeId", named("s", s));
                store.set("storeName", named("Store ", s));
                db->add(store);
            }
            std::vector<Categories> categories;
            for (int c = 0; c < kCategories; ++c) {
                Categories category;
                category.set("categoryId", named("c", c));
                category.set("categoryName", std::string(kWords[static_cast<std::size_t>(c) % kWords.size()]) + " shelf");
                db->add(category);
                categories.push_back(category);
            }
            for (int i = 0; i < kProducts; ++i) {
                Product p;
                p.set("productId", named("p", i));
                p.set("productName", std::string(kWords[word(random)]) + " " + kWords[word(random)] + " " +
                                         std::to_string(i % 997));
                p.set("productBrand", named("Brand ", i % 300));
                p.set("productSecondTitle", std::string(kWords[word(random)]) + " pack");
                p.set("productKeywords", std::string(kWords[word(random)]));
                p.set("productRank", static_cast<double>(percent(random)) + i * 1e-6);
                p.set("productIsActive", percent(random) < 95);
                p.set("productInventoryAvailable", percent(random) < 80);
                for (int v = 0; v < kVariantsPerProduct; ++v) {
                    ProductVariant variant;
                    variant.set("productVariantId", named(named("v", i) + "-", v));
                    variant.set("productVariantBarcode", std::to_string(7290000000000LL + i * 10 + v));
                    variant.set("productVariantInventoryAvailable", percent(random) < 60);
                    variant.set("productVariantInventoryPrice", price(random));
                    p.list<ProductVariant>("productVariants").append(variant);
                }
                db->add(p);
                categories[static_cast<std::size_t>(i % kCategories)].categoryProducts().append(p);
            }
        });
        return db;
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

// The database's share of a search: the word predicate over every active product.
void BM_SearchPredicateOnly(benchmark::State& state) {
    auto db = catalogue();
    const bool ignoreDiacritics = state.range(0) != 0;
    for (auto _ : state) {
        auto matching = db->objects<Product>()
                            .filter("productIsActive == %@", true)
                            .filter(Manager::buildPredicate("chocolate", ignoreDiacritics, db.get()))
                            .sorted({{"productRank", false}});
        benchmark::DoNotOptimize(matching.count());
    }
}
BENCHMARK(BM_SearchPredicateOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
    auto category = *db->object<Categories>(db::Value("c17"));
    for (auto _ : state) {
        auto ids = Categories(category).getAvailableProductsIds();
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_CategoryAvailableProductIds)->Unit(benchmark::kMillisecond);

void BM_CategoryPromoFirstFirstScreen(benchmark::State& state) {
    auto db = catalogue();
    auto category = *db->object<Categories>(db::Value("c42"));
    for (auto _ : state) {
        auto products = category.promoFirstProducts();
        std::size_t n = std::min<std::size_t>(products.count(), 20);
        for (std::size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(products[i].currentPrice());
    }
}
BENCHMARK(BM_CategoryPromoFirstFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(benchFolder(), ignored);
    return 0;
}
