// One scroll frame of the shelf's magnifying strip over a 5,000-product shelf of the generated
// catalogue: the offset moves, the strip lays out its window of tiles (magnified frames, and for
// the tiles that enter the window a recycled tile bound to its catalogue product). The strip is
// 375 x 216 points on a 375 x 667 screen; each frame moves 9 points, so the centre changes every
// 17 frames and tiles are recycled and rebound as in a long fling.
#include "AppFolders.hpp"
#include "CatalogGenerator.hpp"

// The analytics event headers the strip's header reaches need the whole JSON type.
#include <nlohmann/json.hpp>

#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kartova;

constexpr int kShelfProducts = 5000;

void installShelfBenchSettings() {
    bench::writeAppFolders(bench::scratchFolder(), "home");
}

// The 5,000 products of a generated catalogue, made once per process (the benchmark function
// runs once per repetition).
const std::vector<Product>& shelfBenchProducts() {
    static const std::vector<Product> products = [] {
        installShelfBenchSettings();
        catalog_generator::CatalogSpec spec;
        spec.products = kShelfProducts;
        const auto file = bench::scratchFolder() / "catalogue.kdb";
        catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
        Manager::platformRealmConfigurator(file);
        static std::shared_ptr<db::Database> database = db::Database::open();
        std::vector<Product> all;
        for (const auto& product : database->objects<Product>()) all.push_back(product);
        return all;
    }();
    return products;
}

void BM_ShelfStripScrollFrame(benchmark::State& state) {
    dispatch::MainQueue::shared().bindToCurrentThread();
    ShelfViewControllerDataManager data;
    data.setProducts(std::make_shared<ShelfProvider>(ShelfProviderType::Category, shelfBenchProducts(),
                                                     std::string("bench"), nullptr, std::nullopt, "Bench", ""),
                     false);
    auto strip = std::make_shared<ShelfScrollView>(ui::Rect{0, 0, 375, 216});
    strip->setup(data);
    const double end = strip->kObjectXDistance() * (kShelfProducts - 1);
    double x = 0;
    for (auto _ : state) {
        x += 9;
        if (x > end) x = 0;
        strip->setContentOffset({x, 0});
        benchmark::DoNotOptimize(strip->centerProductIndex);
    }
    state.counters["tiles"] = static_cast<double>(strip->visibleProductViews().size());
}
BENCHMARK(BM_ShelfStripScrollFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
