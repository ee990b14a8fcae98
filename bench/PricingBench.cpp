// Offline basket pricing: a 100-line basket with 50 applicable promotions and the home-delivery
// fee levels, through the pure engine and through the offline calculator over a generated
// catalogue of 50,000 products: with its caches warm, as after the first calculation, and as
// the first calculation after a write to the catalogue file.
#include "kartova/pricing/DeliveryCart.hpp"
#include "kartova/pricing/DiscountCalculator.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"
#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace kartova;

constexpr int kProducts = 50000;
constexpr int kLines = 100;
constexpr int kPromotions = 50;

std::string named(std::string_view prefix, long long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// The basket takes every 500th product; promotion i covers basket lines 2i and 2i+1.
std::string basketProduct(int line) { return named("p", static_cast<long long>(line) * 500); }

std::vector<KovaPromotionPtr> enginePromotions() {
    std::vector<KovaPromotionPtr> promotions;
    for (int i = 0; i < kPromotions; ++i) {
        std::vector<std::string> range{basketProduct(2 * i), basketProduct(2 * i + 1)};
        switch (i % 4) {
            case 0: promotions.push_back(std::make_shared<NewPricePromotion>(range, 1.5 + i % 7)); break;
            case 1: promotions.push_back(std::make_shared<BuyXForYPromotion>(range, 3, 10.0 + i % 5)); break;
            case 2: promotions.push_back(std::make_shared<BuyXGetYPromotion>(range, 2, 1)); break;
            default: promotions.push_back(std::make_shared<BuyXGetYWithZPercentOffPromotion>(range, 1, 1, 0.3)); break;
        }
    }
    return promotions;
}

void BM_EnginePricing(benchmark::State& state) {
    std::vector<KovaCartProductPtr> lines;
    for (int i = 0; i < kLines; ++i) {
        lines.push_back(std::make_shared<SimpleCartProduct>(basketProduct(i), 1 + i % 4, 2.0 + (i % 13) * 0.75));
    }
    auto cart = std::make_shared<DeliveryCart>(lines, enginePromotions(),
                                               std::vector<DeliveryLevel>{{0, 50}, {50, 0}});
    const DiscountCalculator calculator(cart);
    for (auto _ : state) {
        auto summary = KovaCartPrice::fromConclusions(*calculator.greedyAccountant());
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_EnginePricing)->Unit(benchmark::kMicrosecond);

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

// Builds the catalogue once per process and installs it as the default configuration.
void buildCatalogue() {
    static const bool built = [] {
        Utilities::setPrintSink([](std::string_view) {});
        dispatch::DispatchQueue::main().bindToCurrentThread();
        Manager::platformRealmConfigurator(benchFolder() / "catalogue.kdb");
        auto db = db::Database::open();
        std::mt19937 random(11);
        std::uniform_real_distribution<double> price(0.5, 60.0);
        const char* attributes[] = {R"({"price": "2.5"})", R"({"units": 3, "price": "10"})",
                                    R"({"buyUnits": 2, "getUnits": 1})",
                                    R"({"buyUnits": 1, "getUnits": 2, "discount": 30})"};
        const std::int64_t types[] = {1, 2, 3, 5};
        db->write([&] {
            db->create("Retailer", {{"retailerId", 1}}, db::UpdatePolicy::modified);
            for (int i = 0; i < kPromotions; ++i) {
                db->create("Promotion",
                           {{"promotionId", named("promo", i)},
                            {"promotionType", types[i % 4]},
                            {"promotionAttributes", attributes[i % 4]},
                            {"promotionPriority", i}},
                           db::UpdatePolicy::modified);
            }
            for (int p = 0; p < kProducts; ++p) {
                const std::string id = named("p", p);
                Json promotions = Json::array();
                // Basket products carry the promotion of their pair.
                if (p % 500 == 0 && p / 500 < kLines) promotions.push_back({{"promotionId", named("promo", p / 1000)}});
                db->create("Product",
                           {{"productId", id},
                            {"productName", named("Product ", p)},
                            {"productInventoryAvailable", true},
                            {"productIsActive", true},
                            {"productVariants",
                             {{{"productVariantId", id},
                               {"productVariantInventoryAvailable", true},
                               {"productVariantInventoryPrice", price(random)},
                               {"productVariantInventoryPromotions", promotions}}}}},
                           db::UpdatePolicy::modified);
            }
        });
        return true;
    }();
    (void)built;
}

void BM_OfflineCalculator(benchmark::State& state) {
    buildCatalogue();
    auto calculator = std::make_shared<OfflineCartCalculator>();
    std::vector<BasicCartProduct> basket;
    for (int i = 0; i < kLines; ++i) basket.emplace_back(basketProduct(i), 1 + i % 4);
    auto warm = calculator->calculate(basket);
    if (!warm || warm->size() != 1) state.SkipWithError("the catalogue did not price the basket");
    for (auto _ : state) {
        auto prices = calculator->calculate(basket);
        benchmark::DoNotOptimize(prices);
    }
}
BENCHMARK(BM_OfflineCalculator)->Unit(benchmark::kMicrosecond);

// A write to the catalogue on another thread before each calculation, as a catalogue update
// makes: the calculator reads the basket's products anew, its connection's page cache cold.
void BM_OfflineCalculatorAfterCatalogueWrite(benchmark::State& state) {
    buildCatalogue();
    auto calculator = std::make_shared<OfflineCartCalculator>();
    std::vector<BasicCartProduct> basket;
    for (int i = 0; i < kLines; ++i) basket.emplace_back(basketProduct(i), 1 + i % 4);
    const auto configuration = db::Configuration::defaultConfiguration();
    for (auto _ : state) {
        state.PauseTiming();
        std::thread([&configuration] {
            // An empty commit is enough: the file's change count moves on.
            auto db = db::Database::open(configuration);
            db->write([] {});
        }).join();
        state.ResumeTiming();
        auto prices = calculator->calculate(basket);
        benchmark::DoNotOptimize(prices);
    }
}
BENCHMARK(BM_OfflineCalculatorAfterCatalogueWrite)->Unit(benchmark::kMicrosecond);

// What a calculation would pay to open the catalogue for itself, for comparison. On a thread of
// its own: on this one the calculator keeps a connection that opening would hand back.
void BM_CatalogueOpen(benchmark::State& state) {
    buildCatalogue();
    std::thread([&state] {
        for (auto _ : state) {
            auto db = db::Database::open();
            benchmark::DoNotOptimize(db);
        }
    }).join();
}
BENCHMARK(BM_CatalogueOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
