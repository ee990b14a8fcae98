// Writing the generated catalogue's database (catalog_generator::writeDatabase) at 50,000 and
// 200,000 products (five variants each, 200 stores, 300 brands, 60 promotions, two top categories
// of five aisles), as the shelf benchmarks do before they open it, and with the root category
// above them (`root:1`) holding every product: each product is appended to its categories' lists,
// so this is the appends' cost at a list's full length. One write a run: --benchmark_repetitions
// gives the median.
#include "CatalogGenerator.hpp"

#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>


namespace {

using namespace kartova;

void BM_WriteCatalogueDatabase(benchmark::State& state) {
    auto spec = bench::generatedCatalogueSpec(static_cast<int>(state.range(0)), 2, 5);
    spec.rootCategory = state.range(1) != 0;
    const auto catalogue = catalog_generator::generate(spec);
    const auto file = bench::scratchFolder() / "written.kdb";
    for (auto _ : state) {
        catalog_generator::writeDatabase(catalogue, file);
        state.PauseTiming();
        db::Database::deleteFiles(file);
        state.ResumeTiming();
    }
    state.counters["products"] = static_cast<double>(spec.products);
}
BENCHMARK(BM_WriteCatalogueDatabase)
    ->ArgNames({"products", "root"})
    ->Args({50000, 0})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
