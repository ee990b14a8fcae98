// How many more units would complete a promotion, as a checkout's product rows and the basket's
// promotion prompts ask on the main queue, on the 200,000-product catalogue: the promotion's buy
// range (the widest of the catalogue, a few thousand variants) is asked for the lines' products.
// Four checkout lines are in the range, one is not. `longest_turn_ms` is the main thread's CPU
// time of the longest answer, held to the 16 ms of one frame (a run over it is an error); beside
// it (`whole_range_ms`) reading the range's variant ids whole, as the answer did before.
//
// The basket's promotion prompt converts the promotion on the main queue to learn its kind, and
// the conversion reads the range's variant ids whole: `conversion_ms` is the main thread's CPU
// time of the longest conversion, held to a frame as well, and `range_read_ms` the median of
// reading those ids alone. Its peer, `peer_ms`, is the same ids read by hand in one statement
// over the promotion's list table, its statement prepared once and bound to the promotion's row
// each time, so no read pays for a preparation (the best way known); `ratio` (the
// database over the hand) is held to 2.
#include "kartova/pricing/KovaPromotion.hpp"
#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kartova;

constexpr int kProducts = 200000;
/// One frame of a 60 Hz screen.
constexpr double kFrameMs = 16.0;
/// The range's ids read record by record took 2.8-2.9 times the hand-written read; in one
/// statement, 1.3-1.4.
constexpr double kMostRangeRatio = 2.0;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// The generated catalogue, written once for the process.
std::shared_ptr<db::Database> offersCatalogue() {
    static const auto database = [] {
        bench::installGeneratedCatalogue(kProducts, 2, 5, "offers200k.kdb");
        return db::Database::open();
    }();
    return database;
}

void BM_PromotionUnitsOfACheckout200k(benchmark::State& state) {
    const auto database = offersCatalogue();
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

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_PromotionPromptConversion200k(benchmark::State& state) {
    const auto database = offersCatalogue();
    // The promotions with a range, widest first. Each iteration takes the next, so neither side
    // answers from a read it kept (the database keeps a few whole columns it read).
    std::vector<std::pair<std::size_t, Promotion>> promotions;
    for (const auto& promotion : database->objects<Promotion>()) {
        const auto range = promotion.promotionProductVariants().count();
        if (range >= 4) promotions.emplace_back(range, promotion);
    }
    std::sort(promotions.begin(), promotions.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    if (promotions.size() > 12) promotions.resize(12);
    if (promotions.size() < 8) {
        state.SkipWithError("fewer than eight promotions with a range");
        return;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(database->configuration().file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size = -65536; PRAGMA mmap_size = 1073741824;", nullptr, nullptr, nullptr);
    // The promotion's row is known to both sides; the hand side binds it as the database does.
    std::vector<std::int64_t> rows;
    for (const auto& [range, promotion] : promotions) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(raw, "SELECT _id FROM Promotion WHERE promotionId = ?1", -1, &q, nullptr);
        const std::string id = promotion.promotionId();
        sqlite3_bind_text(q, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        rows.push_back(sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0);
        sqlite3_finalize(q);
    }
    // Prepared once, as the best way keeps its statement: each read binds the row and steps it.
    sqlite3_stmt* rangeRead = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT v.productVariantId FROM \"ProductVariant.productVariantInventoryPromotions\" l "
                       "JOIN ProductVariant v ON v._id = l.owner WHERE l.value = ?1 ORDER BY l.owner",
                       -1, &rangeRead, nullptr);
    const auto byHand = [&](std::int64_t promotionRow) {
        std::vector<std::string> ids;
        sqlite3_bind_int64(rangeRead, 1, promotionRow);
        while (sqlite3_step(rangeRead) == SQLITE_ROW) {
            ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rangeRead, 0)));
        }
        sqlite3_reset(rangeRead);
        return ids;
    };
    // Both connections warm first, over every promotion's variants: the first reader of a page
    // would otherwise pay for the other. The database's side reads record by record, which keeps
    // no whole column for the timed reads to find.
    for (std::size_t i = 0; i < promotions.size(); ++i) {
        benchmark::DoNotOptimize(byHand(rows[i]));
        for (const auto& variant : promotions[i].second.promotionProductVariants()) {
            benchmark::DoNotOptimize(variant.productVariantId());
        }
    }
    double longest = 0;
    std::vector<double> reads;
    std::vector<double> peers;
    std::size_t next = 0;
    for (auto _ : state) {
        // The range read by each side in turn.
        const std::size_t read = next++ % promotions.size();
        double start = threadCpuMs();
        const auto ids = promotions[read].second.getBuyRangeProducts();
        reads.push_back(threadCpuMs() - start);
        start = threadCpuMs();
        const auto peer = byHand(rows[read]);
        peers.push_back(threadCpuMs() - start);
        // The prompt's conversion, of a promotion half the list away, none of it read lately.
        auto& converted = promotions[(read + promotions.size() / 2) % promotions.size()].second;
        start = threadCpuMs();
        const auto unit = OfflineCartCalculator::convertPromotion(converted);
        const double took = threadCpuMs() - start;
        longest = std::max(longest, took);
        if (ids != peer || (unit && unit->getBuyRange() != converted.getBuyRangeProducts())) {
            state.SkipWithError("a promotion's range differs from its variants' ids read by hand");
            break;
        }
        if (took > kFrameMs) {
            state.SkipWithError(("the conversion took " + std::to_string(took) + " ms of the main thread").c_str());
            break;
        }
    }
    sqlite3_finalize(rangeRead);
    sqlite3_close(raw);
    state.counters["conversion_ms"] = longest;
    state.counters["range_read_ms"] = medianOf(reads);
    state.counters["peer_ms"] = medianOf(peers);
    state.counters["ratio"] = medianOf(peers) > 0 ? medianOf(reads) / medianOf(peers) : 0;
    state.counters["widest_range"] = static_cast<double>(promotions.front().first);
    if (state.counters["ratio"] > kMostRangeRatio) {
        state.SkipWithError(("the range read took " + std::to_string(state.counters["ratio"].value) +
                             " times the hand-written read").c_str());
    }
}

BENCHMARK(BM_PromotionPromptConversion200k)->Unit(benchmark::kMillisecond)->Iterations(24)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
