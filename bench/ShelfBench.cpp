// Opening a shelf: a 5,000-product category of the generated 50,000-product catalogue put on a
// new shelf screen and brought to its first laid-out frame (view built, data set, strip loaded
// and laid out), beside the raw query of the same category's available products.
#include <nlohmann/json.hpp>

#include "CatalogGenerator.hpp"

#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelf/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"

#include "AppFolders.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kartova;

constexpr int kProducts = 50000;
/// Ten leaf categories of 5,000 products each; this is the first.
constexpr const char* kLargeShelf = "c1-1";

std::shared_ptr<db::Database> shelfBenchCatalogue() {
    static std::shared_ptr<db::Database> database = [] {
        const auto folder = bench::installAppFolders();
        catalog_generator::CatalogSpec spec;
        spec.products = kProducts;
        spec.variantsPerProduct = 5;
        spec.stores = 200;
        spec.topCategories = 2;
        spec.subCategoriesPerTop = 5;
        spec.brands = 300;
        spec.promotions = 60;
        catalog_generator::writeDatabase(catalog_generator::generate(spec), folder / "catalogue.kdb");
        Manager::platformRealmConfigurator(folder / "catalogue.kdb");
        return db::Database::open();
    }();
    return database;
}

void BM_OpenShelf_RawCategoryQuery(benchmark::State& state) {
    auto db = shelfBenchCatalogue();
    std::size_t found = 0;
    for (auto _ : state) {
        auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(kLargeShelf), db.get());
        auto products = category->getAvailableProducts(false);
        found = 0;
        for (const auto& product : products) {
            benchmark::DoNotOptimize(product.productId());
            ++found;
        }
    }
    state.counters["products"] = static_cast<double>(found);
}
BENCHMARK(BM_OpenShelf_RawCategoryQuery)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenShelf_FirstFrame(benchmark::State& state) {
    auto db = shelfBenchCatalogue();
    ui::Screen::main().setProfile(ui::DeviceProfile::standard());
    std::int64_t shown = 0;
    for (auto _ : state) {
        ShelfViewControllerDataManager::resetShared();
        auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        auto shelf = std::make_shared<ShelfViewController>();
        showCategoryOnShelf(*shelf, kLargeShelf);
        ui::setRootViewController(*window, shelf);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        shown = shelf->dataManager.itemsCount();
        state.PauseTiming();
        ui::setRootViewController(*window, nullptr);
        dispatch::MainQueue::shared().drain();
        state.ResumeTiming();
    }
    state.counters["products"] = static_cast<double>(shown);
}
BENCHMARK(BM_OpenShelf_FirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
