// Opening a shelf: a 5,000-product category of the generated 50,000-product catalogue put on a
// new shelf screen and brought to its first laid-out frame (view built, data set, strip loaded
// and laid out), beside the raw query of the same category's available products.
//
// At 200,000 products, the roads the shopper takes, each to its first laid-out frame: the touch
// that opens the smart shelf (every available product) from a screen above it, the first time
// and once the shelf was shown, the shelf's deferred show request that follows the touch a turn
// later, an aisle of 20,000 products asked for by link, a search whose ids make the shelf, a
// barcode read (its product among its aisle's), and a filter picked in the browser over the
// smart shelf; the shelf the home page builds behind itself, then the touch that brings it
// forward; the home page's strip cell on an aisle's link; and the category tiles' pictures on the
// home page (beside their peer at 5,000 products), and the smart shelf's ids read by three
// threads at once beside one alone, and the smart shelf opened and left undragged beside its first
// drag. The CPU column is the main thread's time
// (the query thread's work is not in it); the Time column is the wall time to the frame.
#include <nlohmann/json.hpp>

#include "CatalogGenerator.hpp"

#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/query/SimpleFilterCategory.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/home/HomePageData.hpp"
#include "kartova/home/cells/ShelfPromoCell.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/text/Label.hpp"
#include "ui/controllers/NavigationController.hpp"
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
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace kartova;

constexpr int kProducts = 50000;
/// Ten leaf categories of 5,000 products each; this is the first.
constexpr const char* kLargeShelf = "c1-1";

std::shared_ptr<db::Database> shelfBenchCatalogue() {
    static std::shared_ptr<db::Database> database = [] {
        bench::installGeneratedCatalogue(kProducts, 2, 5, "catalogue.kdb");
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

// --- 200,000 products ---------------------------------------------------------------------------

constexpr int kLargeProducts = 200000;
/// One of the ten aisles: a tenth of the catalogue.
constexpr const char* kLargeCategory = "c1-1";
/// A word in about one product name in ten (the cheese aisle's and the cream cheeses' names).
constexpr const char* kSearchWord = "Cheese";

void startUpHooks() {
    static const bool installed = [] {
        installStartUpHooks();
        ui::Screen::main().setProfile(ui::DeviceProfile::standard());
        return true;
    }();
    (void)installed;
}

void largeCatalogue() {
    static const bool made = [] {
        bench::installGeneratedCatalogue(kLargeProducts, 2, 5, "catalogue200k.kdb");
        startUpHooks();
        return true;
    }();
    (void)made;
}

/// The application's main stack: the shelf at its root, a screen above it (the home page's
/// place), in a key window.
struct ShelfStack {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<ShelfViewController> shelf = std::make_shared<ShelfViewController>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(shelf);

    /// With `screenAbove`, the stack starts with a screen above the shelf (the home page at
    /// launch), so the shelf's view is built only when the shopper goes to it.
    explicit ShelfStack(bool screenAbove = false) {
        ShelfViewControllerDataManager::resetShared();
        BackButtonManager::sharedInstance().reset();
        // A shelf of an earlier window stays registered for the show requests (a window let go
        // of its root without the root disappearing): it would take this stack's touch, and the
        // round would time a request sent to a shelf no longer shown.
        KartovaService::main().setPushDelegate(nullptr);
        if (screenAbove) navigation->setViewControllers({shelf, std::make_shared<ui::ViewController>()}, false);
        ui::setRootViewController(*window, navigation);
        window->makeKeyAndVisible();
    }
    ~ShelfStack() {
        ui::setRootViewController(*window, nullptr);
        dispatch::MainQueue::shared().drain();
    }
    /// The shelf on screen with the smart shelf, as the first touch leaves it, settled (its
    /// deferred requests run).
    void openSmartShelf() {
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        settle();
        KartovaService::main().showSmartShelf(false);
        window->layoutIfNeeded();
        settle();
    }
    void settle() {
        dispatch::MainQueue::shared().drain();
        window->layoutIfNeeded();
    }
    /// Pumps until the shelf holds another content than `before`, then lays the frame out.
    bool waitForContentOtherThan(const std::shared_ptr<ShelfProvider>& before) {
        const bool changed = dispatch::MainQueue::shared().runUntil(
            [&] { return shelf->dataManager.shelfProvider() != before; }, 60.0);
        window->layoutIfNeeded();
        return changed;
    }
    std::int64_t shown() const { return shelf->dataManager.itemsCount(); }
};

void largeRuns(benchmark::internal::Benchmark* runs) {
    runs->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

double mainThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The main thread's CPU time in its longest turn of the main queue while it is watched: the
/// frame a shopper waits longest for (the CPU column adds up every turn, animation frames too).
class LongestTurn {
public:
    LongestTurn() {
        id_ = dispatch::MainQueue::shared().addTurnObserver([this] {
            const double now = mainThreadCpuSeconds();
            if (watching_) longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    ~LongestTurn() { dispatch::MainQueue::shared().removeTurnObserver(id_); }
    void start() {
        watching_ = true;
        last_ = mainThreadCpuSeconds();
    }
    /// The turn still open when watching ends counts too.
    void stop() {
        if (watching_) longest_ = std::max(longest_, mainThreadCpuSeconds() - last_);
        watching_ = false;
    }
    double longestMs() const { return longest_ * 1000; }

private:
    dispatch::MainQueue::ObserverId id_ = 0;
    bool watching_ = false;
    double last_ = 0;
    double longest_ = 0;
};

// A round on the smart shelf from a screen above it, shown before in the launch or not
// (`shownBefore`): the touch on the home page's shopping button pops back to the shelf, which
// appears with it and leaves a show request for the next turn. `phase` picks which of the two is
// timed.
enum class SmartShelfPhase { touch, showRequest };

void smartShelfRounds(benchmark::State& state, SmartShelfPhase phase) {
    largeCatalogue();
    const bool shownBefore = state.range(0) != 0;
    std::int64_t shown = 0;
    LongestTurn turns;
    for (auto _ : state) {
        state.PauseTiming();
        // Not shown before: the shelf's view is not built yet, and building it is part of the touch.
        auto stack = std::make_unique<ShelfStack>(!shownBefore);
        if (shownBefore) {
            stack->openSmartShelf();
            stack->navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        }
        stack->settle();
        if (phase == SmartShelfPhase::touch) {
            state.ResumeTiming();
            turns.start();
        }
        KartovaService::main().showSmartShelf(false);
        stack->window->layoutIfNeeded();
        if (phase == SmartShelfPhase::showRequest) {
            state.ResumeTiming();
            turns.start();
            stack->settle();
        }
        turns.stop();
        shown = stack->shown();
        state.PauseTiming();
        const bool onTop = stack->navigation->topViewController() == stack->shelf.get();
        stack.reset();
        state.ResumeTiming();
        if (!onTop || shown == 0) {
            state.SkipWithError("the touch left the shelf unshown: the round measured nothing");
            break;
        }
    }
    state.counters["products"] = static_cast<double>(shown);
    state.counters["longest_turn_ms"] = turns.longestMs();
}

void BM_Open200k_SmartShelfTouch(benchmark::State& state) { smartShelfRounds(state, SmartShelfPhase::touch); }
BENCHMARK(BM_Open200k_SmartShelfTouch)->ArgName("shownBefore")->Arg(0)->Arg(1)->Apply(largeRuns);

void BM_Open200k_SmartShelfShowRequest(benchmark::State& state) { smartShelfRounds(state, SmartShelfPhase::showRequest); }
BENCHMARK(BM_Open200k_SmartShelfShowRequest)->ArgName("shownBefore")->Arg(0)->Arg(1)->Apply(largeRuns);

// Each round a new stack on the open smart shelf; `prepare` readies the round untimed and returns
// what opens the other content, which is timed until the shelf shows it. `longest_turn_ms` is the
// largest of the rounds' longest turns.
template <class Prepare>
void openFromSmartShelf(benchmark::State& state, Prepare prepare, const char* neverCame) {
    largeCatalogue();
    std::int64_t shown = 0;
    LongestTurn turns;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<ShelfStack>();
        stack->openSmartShelf();
        auto open = prepare(*stack);
        const auto before = stack->shelf->dataManager.shelfProvider();
        state.ResumeTiming();
        turns.start();
        open();
        if (!stack->waitForContentOtherThan(before)) state.SkipWithError(neverCame);
        turns.stop();
        shown = stack->shown();
        state.PauseTiming();
        const bool onTop = stack->navigation->topViewController() == stack->shelf.get();
        stack.reset();
        state.ResumeTiming();
        if (!onTop || shown == 0) {
            state.SkipWithError("the touch left the shelf unshown: the round measured nothing");
            break;
        }
    }
    state.counters["products"] = static_cast<double>(shown);
    state.counters["longest_turn_ms"] = turns.longestMs();
}

// A link to a top category (half of the catalogue) on the open smart shelf.
void BM_Open200k_LargeCategory(benchmark::State& state) {
    openFromSmartShelf(
        state,
        [](ShelfStack&) { return [] { KartovaService::main().showCategory(kLargeCategory, std::nullopt, {}, false); }; },
        "the category never came");
}
BENCHMARK(BM_Open200k_LargeCategory)->Apply(largeRuns);

// A search on the open smart shelf: the shelf is made of the ids the search found.
void BM_Open200k_IdListShelf(benchmark::State& state) {
    openFromSmartShelf(
        state, [](ShelfStack&) { return [] { KartovaService::main().showSearchResults(kSearchWord, {}, false); }; },
        "the search never came");
}
BENCHMARK(BM_Open200k_IdListShelf)->Apply(largeRuns);

// A barcode read on the open smart shelf: its product comes to the middle of a shelf of the
// products shown with it (its aisle's available products, a tenth of the catalogue). Each round
// reads another product's code.
void BM_Open200k_BarcodeShelf(benchmark::State& state) {
    std::size_t round = 0;
    openFromSmartShelf(
        state,
        [&round](ShelfStack& stack) {
            const auto variants = db::Database::open()->objects<ProductVariant>();
            const auto code = variants[(variants.count() / 2 + 7919 * round++) % variants.count()].productVariantBarcode();
            return [&stack, code] { stack.shelf->didDetectCode(code); };
        },
        "the barcode shelf never came");
}
BENCHMARK(BM_Open200k_BarcodeShelf)->Apply(largeRuns);

// A filter value picked in the category browser over the open smart shelf (products on
// promotion): the browser selects it and hands it to the shelf, which filters what it shows;
// `sorting` is the shelf's order when it is not the rank's.
void filterOnSmartShelf(benchmark::State& state, std::optional<ProductSortingTypes> sorting) {
    openFromSmartShelf(
        state,
        [sorting](ShelfStack& stack) {
            auto& browser = CategoryDataSourceManager::shared();
            if (const auto root = browser.currentCategory) browser.select(root);
            if (sorting) ProductManager::main().currentSorting = {*sorting};
            auto filter = std::make_shared<SimpleFilterCategory>(
                "Promotions", FilterAttributeType::plain(FilterAttributeType::Kind::promotion), "promotions", nullptr, 0);
            return [&browser, &stack, filter] {
                browser.select(filter);
                stack.shelf->didChange(filter, ShelfScrollVector::fromLeftToRight, std::nullopt, true, true);
            };
        },
        "the filtered shelf never came");
    ProductManager::main().currentSorting.clear();
}

void BM_Open200k_FilterOnSmartShelf(benchmark::State& state) { filterOnSmartShelf(state, std::nullopt); }
BENCHMARK(BM_Open200k_FilterOnSmartShelf)->Apply(largeRuns);

// The same pick with the shelf sorted by price, lowest first (the sort button's first press).
void BM_Open200k_FilterOnSmartShelfByPrice(benchmark::State& state) {
    filterOnSmartShelf(state, ProductSortingTypes::priceLow);
}
BENCHMARK(BM_Open200k_FilterOnSmartShelfByPrice)->Apply(largeRuns);

// --- 200,000 products under a root category: the stacked shelves ------------------------------

/// The catalogue as the demo's: a root above six departments of three aisles (about 11,000
/// products each), the stacked shelves' rows read off the main thread as every catalogue load
/// leaves them. Run after the benchmarks above, whose catalogue it replaces.
bool rootedCatalogueOf(int products, const std::string& fileName) {
    auto spec = bench::generatedCatalogueSpec(products, 6, 3);
    spec.rootCategory = true;
    const auto file = bench::installAppFolders() / fileName;
    catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
    Manager::platformRealmConfigurator(file);
    startUpHooks();
    bool prepared = false;
    Manager::loadStageTwo([&prepared] { prepared = true; });
    return dispatch::MainQueue::shared().runUntil([&prepared] { return prepared; }, 300.0);
}

bool rootedCatalogue() {
    static const bool made = rootedCatalogueOf(kLargeProducts, "rooted200k.kdb");
    return made;
}

MultiShelfViewController* stackedShelvesOnTop(ShelfStack& stack) {
    return dynamic_cast<MultiShelfViewController*>(stack.navigation->topViewController());
}

// From the open smart shelf, the multi-shelf button's road to the stacked shelves of the centred
// product's aisle, until the shelf behind them shows the aisle (`back:0`), or back from them on
// the jump button, until the shelf shows the row it came back on (`back:1`).
void BM_Open200k_MultiShelf(benchmark::State& state) {
    if (!rootedCatalogue()) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    const bool back = state.range(0) != 0;
    std::int64_t shown = 0;
    LongestTurn turns;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<ShelfStack>();
        stack->openSmartShelf();
        const auto opened = [&] {
            const auto* multi = stackedShelvesOnTop(*stack);
            const auto& provider = stack->shelf->dataManager.shelfProvider();
            return multi && provider && provider->type == ShelfProviderType::Category && stack->shelf->view().isUserInteractionEnabled();
        };
        if (back) {
            stack->shelf->showMultiShelf();
            if (!dispatch::MainQueue::shared().runUntil(opened, 60.0)) state.SkipWithError("the stacked shelves never opened");
            stack->settle();
            state.ResumeTiming();
            turns.start();
            if (auto* multi = stackedShelvesOnTop(*stack)) multi->didPressMultishelfButton();
            if (!dispatch::MainQueue::shared().runUntil(
                    [&] {
                        const auto& provider = stack->shelf->dataManager.shelfProvider();
                        return stack->navigation->topViewController() == stack->shelf.get() && provider &&
                               provider->type == ShelfProviderType::MultiShelf;
                    },
                    60.0)) {
                state.SkipWithError("the shelf never came back");
            }
        } else {
            state.ResumeTiming();
            turns.start();
            stack->shelf->showMultiShelf();
            if (!dispatch::MainQueue::shared().runUntil(opened, 60.0)) state.SkipWithError("the stacked shelves never opened");
        }
        stack->window->layoutIfNeeded();
        turns.stop();
        shown = stack->shown();
        state.PauseTiming();
        const bool onTop = stack->navigation->topViewController() == stack->shelf.get();
        stack.reset();
        state.ResumeTiming();
        if (!onTop || shown == 0) {
            state.SkipWithError("the touch left the shelf unshown: the round measured nothing");
            break;
        }
    }
    state.counters["products"] = static_cast<double>(shown);
    state.counters["longest_turn_ms"] = turns.longestMs();
}
BENCHMARK(BM_Open200k_MultiShelf)->ArgName("back")->Arg(0)->Arg(1)->Apply(largeRuns);

// The shelf the home page builds behind itself once the catalogue is ready (over the demo's
// rooted catalogue), then the go-shopping touch that brings it forward: the longest turn of the
// build, every turn until the main queue is idle (`build_ms`), and of the touch with its show
// request (`touch_ms`), against the 16 ms of one frame. `inParts:1` is the page's road (the view
// tree in one turn, the rest a part per turn); `inParts:0` is its peer, the same view loaded whole
// in one turn. The Time column is both together.
void BM_Open200k_ShelfBuiltBehindHomePage(benchmark::State& state) {
    if (!rootedCatalogue()) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    const bool inParts = state.range(0) != 0;
    std::int64_t shown = 0;
    LongestTurn build;
    LongestTurn touch;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<ShelfStack>(true);
        stack->settle();
        state.ResumeTiming();
        build.start();
        if (inParts) {
            KartovaService::main().cacheShelfViewController();
        } else {
            stack->shelf->loadViewIfNeeded();
        }
        stack->settle();
        build.stop();
        if (!stack->shelf->isViewLoaded() || stack->shelf->isLoadingInParts()) {
            state.SkipWithError("the shelf was not built behind the page");
        }
        touch.start();
        KartovaService::main().showSmartShelf(false);
        stack->settle();
        touch.stop();
        shown = stack->shown();
        state.PauseTiming();
        stack.reset();
        state.ResumeTiming();
    }
    state.counters["products"] = static_cast<double>(shown);
    state.counters["build_ms"] = build.longestMs();
    state.counters["touch_ms"] = touch.longestMs();
}
BENCHMARK(BM_Open200k_ShelfBuiltBehindHomePage)->ArgName("inParts")->Arg(0)->Arg(1)->Apply(largeRuns);

// The home page's shelf strip cell on a link to an aisle of the demo's rooted catalogue (about
// 11,000 products), from its set-up until the strip shows its centre product's name: the longest
// turn of the main thread meanwhile (`longest_turn_ms`), against the 16 ms of one frame. The
// Time column is the wall time until the name shows.
void BM_Open200k_HomeStripCell(benchmark::State& state) {
    if (!rootedCatalogue()) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    CustomizationLayer::current()->dataBaseManager()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
    auto settings = std::make_shared<HPShelfSectionSettings>();
    settings->decode(Json{{"data", Json::array({Json{{"content", std::string("kartova://shelf?category=") + kLargeCategory}}})}});
    const auto width = ui::Screen::main().bounds().size.width;
    std::string centre;
    LongestTurn turns;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto cell = ui::View::make<ShelfPromoCell>();
        cell->setFrame(ui::Rect{0, 0, width, 360});
        window->addSubview(cell);
        window->layoutIfNeeded();
        dispatch::MainQueue::shared().drain();
        state.ResumeTiming();
        turns.start();
        cell->setupCell(settings);
        const bool shown = dispatch::MainQueue::shared().runUntil(
            [&] {
                window->layoutIfNeeded();
                return cell->dataWasFetched && !cell->productNameLabel->text().empty();
            },
            60.0);
        turns.stop();
        if (!shown) {
            state.SkipWithError("the strip never showed a product");
            break;
        }
        centre = cell->productNameLabel->text();
        state.PauseTiming();
        cell->removeFromSuperview();
        cell.reset();
        window.reset();
        dispatch::MainQueue::shared().drain();
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = turns.longestMs();
    state.SetLabel(centre.substr(0, centre.find('\n')));
}
BENCHMARK(BM_Open200k_HomeStripCell)->Apply(largeRuns);

// The category browser's tiles on the home page, each with the pictures of its first three
// available products in rank order: the six departments (about 33,000 products each at 200,000),
// and the root's promotions and special promotions (the demo's club deal types), found anew
// rather than from what the launch kept. The Time column is the wall time until every tile has
// its pictures; `BM_Open5k_HomeTilePictures` is its peer on the same catalogue at 5,000 products.
void homeTilePictures(benchmark::State& state) {
    Manager::defaultsSave(true, "modules.images_support", DataStorageIdentificators::platform);
    const std::vector<std::int64_t> clubDeals = {2, 5};
    std::vector<std::pair<std::string, CategoryImagesType>> tiles;
    for (const char* department : {"c1", "c2", "c3", "c4", "c5", "c6"}) tiles.emplace_back(department, CategoryImagesType::regular);
    tiles.emplace_back("c0", CategoryImagesType::promotion);
    tiles.emplace_back("c0", CategoryImagesType::special);
    const auto database = db::Database::open();
    std::size_t pictures = 0;
    for (auto _ : state) {
        std::size_t pending = tiles.size();
        pictures = 0;
        for (const auto& [id, type] : tiles) {
            const auto category = database->object<Categories>(db::Value(id));
            if (!category) {
                state.SkipWithError("a tile's category is not in the catalogue");
                return;
            }
            category->images(3, type, false, clubDeals, [&](std::vector<ProductImageURLs> urls) {
                pictures += urls.size();
                --pending;
            });
        }
        if (!dispatch::MainQueue::shared().runUntil([&] { return pending == 0; }, 60.0)) {
            state.SkipWithError("the tiles never had their pictures");
            return;
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures);
}

void BM_Open200k_HomeTilePictures(benchmark::State& state) {
    if (!rootedCatalogue()) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    homeTilePictures(state);
}
BENCHMARK(BM_Open200k_HomeTilePictures)->Apply(largeRuns);

// The smart shelf's ids (every available product's, in rank order) read by `readers` threads at
// once, as the screens a launch builds each ask for them; `readers:1` is its peer, one read alone.
// Each round follows a commit to the catalogue, so nothing read before answers it. The Time
// column is the wall time until every reader has the ids; `process_cpu_ms` the CPU time of every
// thread of the process meanwhile, per round.
void BM_Open200k_SmartShelfIdsReadAtOnce(benchmark::State& state) {
    if (!rootedCatalogue()) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    const auto readers = static_cast<std::size_t>(state.range(0));
    const auto database = db::Database::open();
    std::size_t ids = 0;
    double cpuSeconds = 0;
    const auto processCpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto product = database->objects<Product>().first();
        const auto rank = product->get<double>("productRank");
        const auto written = database->write([&] { product->set("productRank", rank); });
        if (written) {
            state.SkipWithError(written->c_str());
            return;
        }
        state.ResumeTiming();
        const double cpuStart = processCpuSeconds();
        std::vector<std::size_t> read(readers);
        std::vector<std::thread> threads;
        for (std::size_t r = 0; r < readers; ++r) {
            threads.emplace_back([&read, r] {
                const auto own = db::Database::open();
                const auto shelf = own->objects<Product>()
                                       .filter("anyVariantAvailable == true AND productIsActive == true")
                                       .sorted({{"productRank", false}});
                read[r] = ShelfDataType::detectType(shelf).productIds().size();
            });
        }
        for (auto& thread : threads) thread.join();
        cpuSeconds += processCpuSeconds() - cpuStart;
        ids = read.front();
    }
    state.counters["ids"] = static_cast<double>(ids);
    state.counters["process_cpu_ms"] = 1000 * cpuSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Open200k_SmartShelfIdsReadAtOnce)->ArgName("readers")->Arg(1)->Arg(3)->Apply(largeRuns);

// The smart shelf opened on screen after a commit to the catalogue and settled (its deferred
// requests run, the query threads idle), then left undragged (`dragged:0`) or given the first drag (`dragged:1`, its peer: the
// set's ids read once off the main thread). `id_reads` counts the reads of the set's whole ids a
// round started (none without a drag); `process_cpu_ms` is every thread's CPU time per round
// from the touch that opens the shelf until it is settled.
void BM_Open200k_SmartShelfOpenedNotDragged(benchmark::State& state) {
    largeCatalogue();
    const bool dragged = state.range(0) != 0;
    const auto processCpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    std::size_t reads = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A commit first, as the launch's catalogue update leaves one: nothing read before answers.
        {
            const auto database = db::Database::open();
            auto product = database->objects<Product>().first();
            const auto rank = product->get<double>("productRank");
            if (const auto written = database->write([&] { product->set("productRank", rank); })) {
                state.SkipWithError(written->c_str());
                return;
            }
        }
        auto stack = std::make_unique<ShelfStack>();
        stack->navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        stack->settle();
        dispatch::waitUntilBackgroundIdle(60);
        state.ResumeTiming();
        const double cpuStart = processCpuSeconds();
        KartovaService::main().showSmartShelf(false);
        stack->window->layoutIfNeeded();
        stack->settle();
        auto& data = stack->shelf->dataManager;
        if (dragged) {
            data.readProductIdsSoon();
            if (!dispatch::MainQueue::shared().runUntil([&] { return data.productIdsRead(); }, 60.0)) {
                state.SkipWithError("the smart shelf's ids never arrived");
                return;
            }
        }
        // What the opening left running on the query threads counts too.
        dispatch::waitUntilBackgroundIdle(60);
        stack->settle();
        cpuSeconds += processCpuSeconds() - cpuStart;
        reads = data.productIdReadsStarted();
        state.PauseTiming();
        stack.reset();
        state.ResumeTiming();
    }
    state.counters["id_reads"] = static_cast<double>(reads);
    state.counters["process_cpu_ms"] = 1000 * cpuSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Open200k_SmartShelfOpenedNotDragged)->ArgName("dragged")->Arg(0)->Arg(1)->Apply(largeRuns);

// Last: its catalogue replaces the one above.
void BM_Open5k_HomeTilePictures(benchmark::State& state) {
    static const bool made = rootedCatalogueOf(5000, "rooted5k.kdb");
    if (!made) {
        state.SkipWithError("the catalogue's preparation never ended");
        return;
    }
    homeTilePictures(state);
}
BENCHMARK(BM_Open5k_HomeTilePictures)->Apply(largeRuns);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
