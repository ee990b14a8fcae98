// One vertical scroll frame of the stacked shelves on the 50,000-product catalogue (six
// departments of five rows, about 1,700 products a row): the table's offset moves 12 points, the
// table lays out its window of rows, and the rows that come in are recycled and bound to their
// category (their cached product ids, the padded list, the strip's tiles bound to their
// products). Against the 8.3 ms frame budget of a 120 Hz screen.
#include "CatalogGenerator.hpp"

#include <nlohmann/json.hpp>

#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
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

std::shared_ptr<db::Database> multiShelfBenchCatalogue() {
    static std::shared_ptr<db::Database> database = [] {
        const auto folder = bench::installAppFolders();
        catalog_generator::CatalogSpec spec;
        spec.products = kProducts;
        spec.variantsPerProduct = 5;
        spec.stores = 200;
        spec.topCategories = 6;
        spec.subCategoriesPerTop = 5;
        spec.rootCategory = true;
        catalog_generator::writeDatabase(catalog_generator::generate(spec), folder / "catalogue.kdb");
        Manager::platformRealmConfigurator(folder / "catalogue.kdb");
        auto opened = db::Database::open();
        MultiShelfHelper::assembleStageTwo(Manager::stageTwoWalk(2, *opened));
        return opened;
    }();
    return database;
}

void BM_MultiShelfVerticalScrollFrame(benchmark::State& state) {
    auto db = multiShelfBenchCatalogue();
    ui::Screen::main().setProfile(ui::DeviceProfile::standard());
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    auto multi = std::make_shared<MultiShelfViewController>();
    const auto& rows = MultiShelfHelper::platformCategories();
    multi->focusedCategory = rows.front().categoryId();
    ui::setRootViewController(*window, multi);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    dispatch::MainQueue::shared().drain();
    auto& table = *multi->tableView;
    const double start = table.contentOffset().y;
    double y = start;
    for (auto _ : state) {
        y += 12;
        // A long fling: back to the start after thirty rows.
        if (y > start + 30 * table.rowHeight()) y = start;
        table.setContentOffset({0, y});
        table.layoutIfNeeded();
        benchmark::DoNotOptimize(table.visibleCells().size());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["visible"] = static_cast<double>(table.visibleCells().size());
    ui::setRootViewController(*window, nullptr);
    dispatch::MainQueue::shared().drain();
}
BENCHMARK(BM_MultiShelfVerticalScrollFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
