// The shelf's refresh after a catalogue update, on the generated 200,000-product catalogue: a shelf
// screen open on the smart shelf (every available product) or on a 5,000-product category, a small
// update committed on another thread (a few variant prices, two products out of stock, as the
// delta updater writes them), then the main thread's share: the update notice's refresh run on the
// main queue until the strip is laid out again. The commit itself is not timed.
#include "CatalogGenerator.hpp"

#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/RecordReads.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"

#include "AppFolders.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kartova;

constexpr int kProducts = 200000;
/// Forty leaf categories of 5,000 products each; this is the first.
constexpr const char* kCategory = "c1-1";

std::shared_ptr<db::Database> refreshBenchCatalogue() {
    static std::shared_ptr<db::Database> database = [] {
        bench::installGeneratedCatalogue(kProducts, 4, 10, "catalogue.kdb");
        // The smart shelf's query as the application wires it.
        installStartUpHooks();
        return db::Database::open();
    }();
    return database;
}

/// An open shelf screen in its window.
struct OpenShelf {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ShelfViewController> shelf;
};

OpenShelf openShelf(const char* category) {
    ShelfViewControllerDataManager::resetShared();
    OpenShelf open;
    open.window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    open.shelf = std::make_shared<ShelfViewController>();
    if (category && !showCategoryOnShelf(*open.shelf, category)) throw std::runtime_error("no such category");
    ui::setRootViewController(*open.window, open.shelf);
    open.window->makeKeyAndVisible();
    open.window->layoutIfNeeded();
    dispatch::MainQueue::shared().drain();
    open.window->layoutIfNeeded();
    return open;
}

/// The update the delta updater would write, on its own thread and connection: new prices for
/// the variants of a few products the strip shows, and the products at `outOfStock` (or back in
/// stock, every other round) with all their variants.
void commitSmallDelta(const std::vector<std::string>& priced, const std::vector<std::string>& outOfStock, int round) {
    std::thread updater([&] {
        auto catalogue = db::Database::open();
        if (!catalogue) return;
        catalogue->write([&] {
            for (const auto& id : priced) {
                auto found = catalogue->objects<Product>().filter("productId == %@", id);
                if (!found.first()) continue;
                for (auto variant : found.first()->productVariants()) {
                    variant.setValue("productVariantInventoryPrice", db::Value(10.0 + round % 7));
                }
            }
            for (const auto& id : outOfStock) {
                auto found = catalogue->objects<Product>().filter("productId == %@", id);
                if (!found.first()) continue;
                for (auto variant : found.first()->productVariants()) {
                    variant.setValue("productVariantInventoryAvailable", db::Value(round % 2 == 1));
                }
            }
        });
    });
    updater.join();
}

void runRefresh(benchmark::State& state, const char* category) {
    auto db = refreshBenchCatalogue();
    ui::Screen::main().setProfile(ui::DeviceProfile::standard());
    auto open = openShelf(category);
    auto& data = open.shelf->dataManager;
    const std::int64_t centre = open.shelf->shelfView.lock()->centerProductIndex;
    // Prices change on the tiles around the centre; two products beside it leave the shelf (and
    // come back the next round, so every round changes the shelf alike).
    std::vector<std::string> priced, outOfStock;
    for (std::int64_t i = std::max<std::int64_t>(0, centre - 2); i <= centre + 2; ++i) priced.push_back(data.getProductID(i));
    outOfStock = {data.getProductID(centre + 1), data.getProductID(centre + 3)};
    int round = 0;
    std::uint64_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        commitSmallDelta(priced, outOfStock, round++);
        const auto before = db::recordsReadOnThisThread();
        state.ResumeTiming();
        open.shelf->didReciveDeltaUpdate();
        dispatch::MainQueue::shared().drain();
        open.window->layoutIfNeeded();
        state.PauseTiming();
        records = db::recordsReadOnThisThread() - before;
        state.ResumeTiming();
    }
    state.counters["products"] = static_cast<double>(data.itemsCount());
    state.counters["records"] = static_cast<double>(records);
    ui::setRootViewController(*open.window, nullptr);
    dispatch::MainQueue::shared().drain();
}

void BM_ShelfRefresh_SmartShelf(benchmark::State& state) { runRefresh(state, nullptr); }
BENCHMARK(BM_ShelfRefresh_SmartShelf)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShelfRefresh_Category(benchmark::State& state) { runRefresh(state, kCategory); }
BENCHMARK(BM_ShelfRefresh_Category)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
