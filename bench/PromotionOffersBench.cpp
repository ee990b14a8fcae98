// How many more units would complete a promotion, as a checkout's product rows and the basket's
// promotion prompts ask on the main queue, on the 200,000-product catalogue: the promotion's buy
// range (the widest of the catalogue, a few thousand variants) is asked for the lines' products.
// Four checkout lines are in the range, one is not. `longest_turn_ms` is the main thread's CPU
// time of the longest answer, held to the 16 ms of one frame (a run over it is an error); beside
// it (`whole_range_ms`) reading the range's variant ids whole, as the answer did before.
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kartova;

constexpr int kProducts = 200000;
/// One frame of a 60 Hz screen.
constexpr double kFrameMs = 16.0;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_PromotionUnitsOfACheckout200k(benchmark::State& state) {
    static const auto database = [] {
        bench::installGeneratedCatalogue(kProducts, 2, 5, "offers200k.kdb");
        return db::Database::open();
    }();
    std::optional<Promotion> widest;
    std::size_t widestRange = 0;
    for (const auto& promotion : database->objects<Promotion>()) {
        const auto range = promotion.promotionProductVariants().count();
        if (range > widestRange) {
            widestRange = range;
            widest = promotion;
        }
    }
    if (!widest || widestRange < 4) {
        state.SkipWithError("no promotion with a range");
        return;
    }
    const auto range = widest->promotionProductVariants();
    std::vector<ProductOffersAnalizator::CheckoutProduct> lines;
    for (std::size_t i = 0; i < 4; ++i) lines.push_back({range[i * widestRange / 4].productVariantId(), 2, false});
    lines.push_back({"outside-the-range", 3, false});
    double longest = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        const auto held = ProductOffersAnalizator::commonProducts(lines, *widest);
        const double took = threadCpuMs() - start;
        if (held != 8) {
            state.SkipWithError(("the lines in the range hold " + std::to_string(held) + " units, not 8").c_str());
            break;
        }
        longest = std::max(longest, took);
        if (took > kFrameMs) {
            state.SkipWithError(("the answer took " + std::to_string(took) + " ms of the main thread").c_str());
            break;
        }
    }
    const double start = threadCpuMs();
    benchmark::DoNotOptimize(widest->getBuyRangeProducts());
    state.counters["whole_range_ms"] = threadCpuMs() - start;
    state.counters["longest_turn_ms"] = longest;
    state.counters["range_variants"] = static_cast<double>(widestRange);
}

BENCHMARK(BM_PromotionUnitsOfACheckout200k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
