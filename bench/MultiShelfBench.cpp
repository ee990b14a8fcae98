// One vertical scroll frame of the stacked shelves on the 50,000-product catalogue (six
// departments of five rows, about 1,700 products a row): the table's offset moves 12 points, the
// table lays out its window of rows, and the rows that come in are recycled and bound to their
// category (their cached product ids, the padded list, the strip's tiles bound to their
// products). Against the 8.3 ms frame budget of a 120 Hz screen.
//
// `BM_MultiShelfRoadLongestTurn`: on a catalogue under a root category as the demo's (six
// departments of three aisles, the stacked shelves' rows read off the main thread as every
// catalogue load leaves them), at 5,000 and 200,000 products (`products`), from the smart shelf
// open in a navigation stack, the main thread's CPU time in its longest turn of the main queue on
// three legs: the multi-shelf button's road until the stacked shelves are on top and laid out
// (`longest_turn_ms`), the shelf behind them moving to the aisle (`behind_ms`) and the jump
// button's road back until the shelf shows the row it came back on and its delayed steps ran
// (`back_ms`), the last two the shelf strip's own move to a new list. Any of them over the 16 ms
// of one frame is an error.
//
// `BM_ShelfRootResetBehindTheCheckout`: on the same catalogues, the shelf's reset to the smart
// shelf behind a screen pushed over it, as a placed order makes it, and the way back to the shelf.
#include "CatalogGenerator.hpp"

#include <nlohmann/json.hpp>

#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/query/ShelfProviderType.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"

#include "AppFolders.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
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

// --- The road to the stacked shelves and back ---------------------------------------------------

constexpr double kRoadFrameMs = 16.0;

double roadThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The main thread's CPU time in its longest turn of the main queue while watched.
class RoadLongestTurn {
public:
    RoadLongestTurn() {
        id_ = dispatch::MainQueue::shared().addTurnObserver([this] {
            const double now = roadThreadCpuSeconds();
            if (watching_) longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    ~RoadLongestTurn() { dispatch::MainQueue::shared().removeTurnObserver(id_); }
    RoadLongestTurn(const RoadLongestTurn&) = delete;
    RoadLongestTurn& operator=(const RoadLongestTurn&) = delete;
    void start() {
        watching_ = true;
        last_ = roadThreadCpuSeconds();
    }
    /// The turn still open when watching ends counts too.
    void stop() {
        if (watching_) longest_ = std::max(longest_, roadThreadCpuSeconds() - last_);
        watching_ = false;
    }
    double longestMs() const { return longest_ * 1000; }

private:
    dispatch::MainQueue::ObserverId id_ = 0;
    bool watching_ = false;
    double last_ = 0;
    double longest_ = 0;
};

/// The demo's tree at `products` products, made the app's catalogue with its rows prepared.
bool roadCatalogue(int products) {
    static int installed = 0;
    if (installed == products) return true;
    auto spec = bench::generatedCatalogueSpec(products, 6, 3);
    spec.rootCategory = true;
    const auto file = bench::installAppFolders() / ("road" + std::to_string(products) + ".kdb");
    catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
    Manager::platformRealmConfigurator(file);
    static const bool hooks = [] {
        installStartUpHooks();
        ui::Screen::main().setProfile(ui::DeviceProfile::standard());
        return true;
    }();
    (void)hooks;
    bool prepared = false;
    Manager::loadStageTwo([&prepared] { prepared = true; });
    if (!dispatch::MainQueue::shared().runUntil([&prepared] { return prepared; }, 300.0)) return false;
    installed = products;
    return true;
}

/// The shelf at the root of the application's navigation stack, in a key window.
struct RoadShelfStack {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<ShelfViewController> shelf = std::make_shared<ShelfViewController>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(shelf);

    RoadShelfStack() {
        ShelfViewControllerDataManager::resetShared();
        BackButtonManager::sharedInstance().reset();
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
    }
    ~RoadShelfStack() {
        ui::setRootViewController(*window, nullptr);
        dispatch::MainQueue::shared().drain();
    }
    RoadShelfStack(const RoadShelfStack&) = delete;
    RoadShelfStack& operator=(const RoadShelfStack&) = delete;
    void settle() {
        dispatch::MainQueue::shared().drain();
        window->layoutIfNeeded();
    }
    MultiShelfViewController* stacked() const {
        return dynamic_cast<MultiShelfViewController*>(navigation->topViewController());
    }
    bool providerIs(ShelfProviderType type) const {
        const auto& provider = shelf->dataManager.shelfProvider();
        return provider && provider->type == type;
    }
};

void BM_MultiShelfRoadLongestTurn(benchmark::State& state) {
    if (!roadCatalogue(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    RoadLongestTurn opening;
    RoadLongestTurn behind;
    RoadLongestTurn back;
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<RoadShelfStack>();
        stack->navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        stack->settle();
        KartovaService::main().showSmartShelf(false);
        stack->settle();
        // The shelf's own delayed steps after it appeared.
        dispatch::MainQueue::shared().runUntil([] { return false; }, 1.0);
        stack->settle();
        state.ResumeTiming();
        opening.start();
        stack->shelf->showHideMultiShelf();
        const bool onTop = dispatch::MainQueue::shared().runUntil([&] { return stack->stacked() != nullptr; }, 60.0);
        stack->window->layoutIfNeeded();
        opening.stop();
        behind.start();
        const bool opened = onTop && dispatch::MainQueue::shared().runUntil(
                                         [&] {
                                             return stack->providerIs(ShelfProviderType::Category) &&
                                                    stack->shelf->view().isUserInteractionEnabled();
                                         },
                                         60.0);
        stack->window->layoutIfNeeded();
        behind.stop();
        if (!opened) {
            state.SkipWithError("the stacked shelves never opened");
            break;
        }
        rows = stack->stacked()->tableView ? stack->stacked()->tableView->numberOfRows(0) : 0;
        back.start();
        stack->stacked()->didPressMultishelfButton();
        const bool cameBack = dispatch::MainQueue::shared().runUntil(
            [&] {
                return stack->navigation->topViewController() == stack->shelf.get() &&
                       stack->providerIs(ShelfProviderType::MultiShelf);
            },
            60.0);
        // The way back's delayed steps (the tiles' shared-element ids cleared a second later).
        dispatch::MainQueue::shared().runUntil([] { return false; }, 1.2);
        stack->window->layoutIfNeeded();
        back.stop();
        if (!cameBack) {
            state.SkipWithError("the shelf never came back");
            break;
        }
        state.PauseTiming();
        stack.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["longest_turn_ms"] = opening.longestMs();
    state.counters["behind_ms"] = behind.longestMs();
    state.counters["back_ms"] = back.longestMs();
    const double longest = std::max({opening.longestMs(), behind.longestMs(), back.longestMs()});
    if (longest > kRoadFrameMs) {
        state.SkipWithError(("a turn took " + std::to_string(longest) + " ms of the main thread").c_str());
    }
}
BENCHMARK(BM_MultiShelfRoadLongestTurn)
    ->ArgName("products")
    ->Arg(5000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();

// The shelf's reset behind the purchase screen once an order is placed, at 5,000 and 200,000
// products: the shelf moved to an aisle (where the shopper filled the basket), a screen pushed
// over it, then the placed order's strip reset and, a second later, the screen popped: the main
// thread's CPU time in its longest turn from the reset until the shelf is back on top and its
// strip has settled (`longest_turn_ms`, held to the 16 ms of one frame), of it the longest turn of
// the second behind the screen (`reset_ms`) and of the way back (`back_ms`). A shelf that is not
// then on the smart shelf's second tile is an error.
void BM_ShelfRootResetBehindTheCheckout(benchmark::State& state) {
    if (!roadCatalogue(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    const auto& aisles = MultiShelfHelper::platformCategories();
    if (aisles.empty()) {
        state.SkipWithError("the catalogue has no aisle");
        return;
    }
    const std::string aisle = aisles.front().categoryId();
    RoadLongestTurn reset;
    RoadLongestTurn back;
    const auto pause = [](double seconds) { dispatch::MainQueue::shared().runUntil([] { return false; }, seconds); };
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<RoadShelfStack>();
        stack->navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        stack->settle();
        KartovaService::main().showSmartShelf(false);
        stack->settle();
        pause(1.0);
        KartovaService::main().showCategory(aisle, std::nullopt, {}, false);
        const bool onAisle =
            dispatch::MainQueue::shared().runUntil([&] { return stack->providerIs(ShelfProviderType::DeepLink); }, 30.0);
        pause(1.0);
        stack->navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        stack->settle();
        const auto purchase = DefaultPurchaseCustomizationLayer::current();
        state.ResumeTiming();
        if (!onAisle || !purchase) {
            state.SkipWithError(!purchase ? "no purchase layer" : "the shelf did not move to the aisle");
            break;
        }
        reset.start();
        purchase->resetShelfStrip();
        pause(1.0);
        reset.stop();
        back.start();
        stack->navigation->popViewController(true);
        pause(1.0);
        stack->window->layoutIfNeeded();
        back.stop();
        const auto strip = stack->shelf->shelfView.lock();
        const bool atRoot = stack->navigation->topViewController() == stack->shelf.get() &&
                            stack->providerIs(ShelfProviderType::SmartShelf) && strip && strip->centerProductIndex == 1;
        state.PauseTiming();
        stack.reset();
        state.ResumeTiming();
        if (!atRoot) {
            state.SkipWithError("the shelf did not show the smart shelf's second tile");
            break;
        }
    }
    const double longest = std::max(reset.longestMs(), back.longestMs());
    state.counters["reset_ms"] = reset.longestMs();
    state.counters["back_ms"] = back.longestMs();
    state.counters["longest_turn_ms"] = longest;
    if (longest > kRoadFrameMs) {
        state.SkipWithError(("a turn took " + std::to_string(longest) + " ms of the main thread").c_str());
    }
}
BENCHMARK(BM_ShelfRootResetBehindTheCheckout)
    ->ArgName("products")
    ->Arg(5000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
