// The main thread's turns on the roads that read a large share of the 200,000-product catalogue:
// each must fit one frame, the reading itself done on another thread.
//
// - the shelf's first index on a result set of every available product (the first drag asks for
//   one): the index of a tile on screen while the set's ids are still on their way, and the index
//   of a product deep in the set once they arrived; before them `set_shelf_ms`, the content set
//   and the strip's first tiles read once the catalogue's preparation has run (as every catalogue
//   load runs it, off the main thread: it reads the set's count), and beside them
//   `unprepared_set_shelf_ms`, the same before it ran, when the main thread counts the whole set
//   (not held to a frame);
// - the smart shelf set again after a price answer that names the stored prices (the catalogue is
//   not written, so the count its preparation read stays known), beside the same after an answer
//   that changed a price (`priced_anew_set_shelf_ms`, the whole set counted again, not held);
// - a multi-shelf row that the lists did not prepare (a focus on a category of 20,000 products):
//   asking for it, then taking in its ids when they arrive;
// - a barcode read against the catalogue (the look-up's own time, on its thread: the variants'
//   barcode index finds it);
// - the smart shelf's ids as the shelf's reader reads them on its thread, beside the set's row ids
//   alone (`ours_ms`, `floor_ms`);
// - the shelf strip's move from a short list to the smart shelf and back, its tiles bound to the
//   new list in the move's turn.
//
// `longest_turn_ms` is the main thread's CPU time of the longest of those turns; a run over a
// frame is an error. The Time column is the wall time until the main thread has what it waited for.
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/query/ShelfProviderType.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStockUpdates.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Json.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"
#include "GeneratedCatalogue.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kartova;
using kartova::bench::median;

constexpr int kProducts = 200000;
/// One of the ten aisles: a tenth of the catalogue.
constexpr const char* kLargeCategory = "c1-1";
/// One frame of a 60 Hz screen.
constexpr double kFrameMs = 16.0;

std::shared_ptr<db::Database> turnsBenchCatalogue() {
    static std::shared_ptr<db::Database> database = [] {
        bench::installGeneratedCatalogue(kProducts, 2, 5, "catalogue200k.kdb");
        return db::Database::open();
    }();
    return database;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// The longest turn so far, and the run marked as an error once one exceeds a frame.
class Turns {
public:
    /// The turn's main-thread CPU milliseconds; one that must fit a frame and does not fails the run.
    template <typename Work>
    double time(benchmark::State& state, const char* what, Work&& work, bool mustFit = true) {
        const double start = threadCpuMs();
        work();
        const double took = threadCpuMs() - start;
        if (!mustFit) return took;
        longest_ = std::max(longest_, took);
        if (took > kFrameMs && !failed_) {
            failed_ = true;
            state.SkipWithError((std::string(what) + " took " + std::to_string(took) + " ms of the main thread").c_str());
        }
        return took;
    }
    bool failed() const { return failed_; }
    double longestMs() const { return longest_; }

private:
    double longest_ = 0;
    bool failed_ = false;
};

bool pumpUntil(const std::function<bool()>& done) { return dispatch::MainQueue::shared().runUntil(done, 60); }

db::Results<Product> smartShelf(db::Database& database) {
    return database.objects<Product>()
        .filter("anyVariantAvailable == true AND productIsActive == true")
        .sorted({{"productRank", false}});
}

void BM_Turns200k_FirstIndexOnTheSmartShelf(benchmark::State& state) {
    const auto database = turnsBenchCatalogue();
    Turns turns;
    const auto setSmartShelf = [&database](ShelfViewControllerDataManager& manager, std::string& tile) {
        manager.setProducts(std::make_shared<ShelfProvider>(ShelfProviderType::SmartShelf, smartShelf(*database), std::nullopt,
                                                        nullptr, std::nullopt, "", ""), false);
        for (std::int64_t i = 0; i < 5; ++i) tile = manager.getProductID(i);
    };
    {
        // Before the catalogue's preparation has run over the file, the main thread counts the
        // whole set itself: timed beside the turns, not one of them.
        ShelfViewControllerDataManager manager;
        std::string tile;
        state.counters["unprepared_set_shelf_ms"] = turns.time(state, "setting the smart shelf", [&] { setSmartShelf(manager, tile); }, false);
    }
    // The catalogue's preparation after a load (the multi-shelf rows, the smart shelf's count),
    // off the main thread as every catalogue load runs it.
    bool prepared = false;
    Manager::loadStageTwo([&prepared] { prepared = true; });
    if (!pumpUntil([&] { return prepared; })) state.SkipWithError("the catalogue's preparation never ended");
    for (auto _ : state) {
        ShelfViewControllerDataManager manager;
        std::string tile;
        std::string deep;
        const double set = turns.time(state, "setting the smart shelf", [&] { setSmartShelf(manager, tile); });
        state.counters["set_shelf_ms"] = std::max(state.counters["set_shelf_ms"].value, set);
        // The first drag starts the set's ids on their way and asks for the dragged tile's index.
        turns.time(state, "the first drag's index", [&] {
            manager.readProductIdsSoon();
            benchmark::DoNotOptimize(manager.indexOfProductWithPrdID(tile));
        });
        if (!pumpUntil([&] { return manager.productIdsRead(); })) {
            state.SkipWithError("the smart shelf's ids never arrived");
            break;
        }
        deep = manager.cachedSortedProductsIds()[manager.cachedSortedProductsIds().size() * 9 / 10];
        turns.time(state, "an index deep in the set", [&] { benchmark::DoNotOptimize(manager.indexOfProductWithPrdID(deep)); });
        if (turns.failed()) break;
    }
    state.counters["longest_turn_ms"] = turns.longestMs();
}

// The shelf's root set again after a basket was priced (as the order's end and a return from the
// basket do): the price answer, written to the catalogue on another thread, names the products'
// stored prices and availability, so it writes nothing and the smart shelf's count, read by the
// catalogue's preparation, stays known. Beside it `priced_anew_set_shelf_ms`, the same after an
// answer that does change a price (a real commit: the main thread counts the whole set again, not
// held to a frame), which an answer that committed nothing had cost too.
void BM_Turns200k_SmartShelfAfterAnUnchangedPriceAnswer(benchmark::State& state) {
    const auto database = turnsBenchCatalogue();
    Turns turns;
    bool prepared = false;
    Manager::loadStageTwo([&prepared] { prepared = true; });
    if (!pumpUntil([&] { return prepared; })) state.SkipWithError("the catalogue's preparation never ended");
    // The answer's lines: products of the shelf's first tiles, at their stored unit prices.
    std::vector<Json> answer;
    std::vector<ProductVariant> variants;
    const auto shelf = smartShelf(*database);
    for (std::size_t i = 0; i < shelf.count() && answer.size() < 4; ++i) {
        const auto variant = shelf[i].activeVariant();
        const auto price = variant ? variant->productVariantInventoryPrice() : std::nullopt;
        if (!price) continue;
        char total[32];
        std::snprintf(total, sizeof total, "%.17g", *price);
        answer.push_back({{"productId", shelf[i].productId()},
                          {"totalPriceBeforeDiscount", total},
                          {"quantity", "1"},
                          {"isAvailable", variant->productVariantInventoryAvailable()}});
        variants.push_back(*variant);
    }
    if (answer.empty()) state.SkipWithError("no priced product on the shelf");
    const auto setSmartShelf = [&database](ShelfViewControllerDataManager& manager, std::string& tile) {
        manager.setProducts(std::make_shared<ShelfProvider>(ShelfProviderType::SmartShelf, smartShelf(*database), std::nullopt,
                                                        nullptr, std::nullopt, "", ""), false);
        for (std::int64_t i = 0; i < 5; ++i) tile = manager.getProductID(i);
    };
    for (auto _ : state) {
        if (Manager::writeVariantUpdates(answer, *database)) {
            state.SkipWithError("an answer of the stored prices wrote the catalogue");
            break;
        }
        ShelfViewControllerDataManager manager;
        std::string tile;
        const double set = turns.time(state, "setting the smart shelf after the price answer", [&] { setSmartShelf(manager, tile); });
        state.counters["set_shelf_ms"] = std::max(state.counters["set_shelf_ms"].value, set);
        if (turns.failed()) break;
    }
    // A price that did change: restored at once, so the catalogue ends as it began.
    std::vector<Json> changed = answer;
    changed.front()["totalPriceBeforeDiscount"] = "0.5";
    if (!Manager::writeVariantUpdates(changed, *database) || !Manager::writeVariantUpdates(answer, *database)) {
        state.SkipWithError("a changed price was not written");
        return;
    }
    ShelfViewControllerDataManager manager;
    std::string tile;
    state.counters["priced_anew_set_shelf_ms"] =
        turns.time(state, "setting the smart shelf after a changed price", [&] { setSmartShelf(manager, tile); }, false);
    state.counters["longest_turn_ms"] = turns.longestMs();
}

void BM_Turns200k_MultiShelfRowNotPrepared(benchmark::State& state) {
    const auto database = turnsBenchCatalogue();
    Turns turns;
    for (auto _ : state) {
        // A fresh handle, as a focus that joins the rows brings.
        const auto category = database->object<Categories>(db::Value(kLargeCategory));
        if (!category) {
            state.SkipWithError("no large category");
            break;
        }
        bool arrived = false;
        bool ready = true;
        turns.time(state, "asking for the row", [&] {
            ready = MultiShelfHelper::rowProductsReady(*category, [&arrived] { arrived = true; });
        });
        if (ready || !pumpUntil([&] { return arrived; })) {
            state.SkipWithError("the row's products did not come from another thread");
            break;
        }
        std::size_t shown = 0;
        turns.time(state, "showing the row", [&] { shown = MultiShelfHelper::rowProducts(*category).size(); });
        state.counters["row_products"] = static_cast<double>(shown);
        if (turns.failed()) break;
    }
    state.counters["longest_turn_ms"] = turns.longestMs();
}

// Not a turn: the look-up the barcode reader hands to another thread.
void BM_Turns200k_BarcodeLookUp(benchmark::State& state) {
    const auto database = turnsBenchCatalogue();
    const auto variants = database->objects<ProductVariant>();
    std::size_t round = 0;
    for (auto _ : state) {
        // Another product's code each round.
        state.PauseTiming();
        const auto barcode = variants[(variants.count() / 2 + 7919 * round++) % variants.count()].productVariantBarcode();
        state.ResumeTiming();
        const auto found = Manager::fetchProductWithBarcode(barcode, database.get());
        if (!found) {
            state.SkipWithError("the barcode found nothing");
            break;
        }
    }
}

// Not a turn: the smart shelf's ids as the shelf's reader reads them on its thread, from a set
// that has read nothing yet (`ours_ms`), beside the set's row ids alone, the one statement that
// orders the set (`floor_ms`); medians of the rounds, the two read in turn.
void BM_Turns200k_SmartShelfIdsRead(benchmark::State& state) {
    const auto database = turnsBenchCatalogue();
    std::vector<double> ours;
    std::vector<double> floor;
    std::size_t read = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        const auto ids = ShelfDataType::detectType(smartShelf(*database)).productIds();
        const double between = threadCpuMs();
        const auto rows = db::rowIds(smartShelf(*database).core());
        const double end = threadCpuMs();
        if (ids.empty() || ids.size() != rows.size()) {
            state.SkipWithError("the ids and the rows differ");
            break;
        }
        read = ids.size();
        ours.push_back(between - start);
        floor.push_back(end - between);
    }
    if (ours.empty()) return;
    state.counters["ours_ms"] = median(ours);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = median(ours) / median(floor);
    state.counters["ids"] = static_cast<double>(read);
}

// The shelf strip's move to a new list, as the smart shelf's reset after an order, a search and a
// category pick make it: from a 100-product list centred on its 61st tile to the smart shelf of
// every available product at its second tile (`to_smart_shelf_ms`), then back to another such
// list (`to_list_ms`), medians of the rounds, the animation to the start tile played out between
// the moves. The move's own turn, where its tiles are bound to the new list; the longest of them
// is `longest_turn_ms`; `tile_bindings` counts the tile bindings of the move to the smart shelf.
// Each binding of a strip tile to a product asks for the active basket: counted, then answered
// by the service the process had.
class TurnsBenchBindingCounter : public ActivationServiceProtocol {
public:
    explicit TurnsBenchBindingCounter(std::shared_ptr<ActivationServiceProtocol> inner) : inner_(std::move(inner)) {}
    int bindings = 0;
    void setActive(const Cart& cart) override { inner_->setActive(cart); }
    std::optional<Cart> findActive() override {
        ++bindings;
        return inner_->findActive();
    }
    std::optional<Cart> findDefaultActive(const std::optional<Cart>& excluding) override {
        return inner_->findDefaultActive(excluding);
    }
    bool isActive(const UserAddress& address) override { return inner_->isActive(address); }
    bool isActive(const UserCreditCard& card) override { return inner_->isActive(card); }
    bool isActive(const Cart& cart) override { return inner_->isActive(cart); }

private:
    std::shared_ptr<ActivationServiceProtocol> inner_;
};

void BM_Turns200k_ShelfStripMove(benchmark::State& state) {
    const auto database = turnsBenchCatalogue();
    Turns turns;
    bool prepared = false;
    Manager::loadStageTwo([&prepared] { prepared = true; });
    if (!pumpUntil([&] { return prepared; })) state.SkipWithError("the catalogue's preparation never ended");
    const auto all = smartShelf(*database);
    std::size_t listStart = 1000;
    const auto nextList = [&] {
        std::vector<Product> list;
        for (std::size_t i = listStart; i < listStart + 100 && i < all.count(); ++i) list.push_back(all[i]);
        listStart += 7919;
        return std::make_shared<ShelfProvider>(ShelfProviderType::Search, std::move(list), std::nullopt, nullptr,
                                               std::nullopt, "", "Bench");
    };
    ShelfViewControllerDataManager data;
    data.setProducts(nextList(), false);
    auto strip = std::make_shared<ShelfScrollView>(ui::Rect{0, 0, 375, 216});
    strip->setup(data);
    const auto playOut = [&] { dispatch::MainQueue::shared().runUntil([] { return false; }, 0.5); };
    std::vector<double> toRootMs;
    std::vector<double> toListMs;
    std::vector<double> bindings;
    const auto counter = std::make_shared<TurnsBenchBindingCounter>(ActivationService::current());
    ActivationService::set(counter);
    for (auto _ : state) {
        strip->scrollToIndex(60, false, false, 0.3);
        auto root = std::make_shared<ShelfProvider>(ShelfProviderType::SmartShelf, smartShelf(*database), std::nullopt,
                                                    nullptr, std::nullopt, "", "");
        counter->bindings = 0;
        const double toRoot = turns.time(state, "the strip's move to the smart shelf", [&] {
            strip->makeTransitionToProductsWithScrollIndex(root, 1, ShelfScrollVector::fromRightToLeft, true, false);
        });
        bindings.push_back(counter->bindings);
        toRootMs.push_back(toRoot);
        playOut();
        if (strip->centerProductIndex != 1 || data.itemsCount() != static_cast<std::int64_t>(all.count())) {
            state.SkipWithError("the strip did not come to the smart shelf's second tile");
            break;
        }
        auto list = nextList();
        const double toList = turns.time(state, "the strip's move to a list", [&] {
            strip->makeTransitionToProductsWithScrollIndex(list, 0, ShelfScrollVector::fromLeftToRight, true, false);
        });
        toListMs.push_back(toList);
        playOut();
        if (turns.failed()) break;
    }
    ActivationService::set(nullptr);
    state.counters["to_smart_shelf_ms"] = median(toRootMs);
    state.counters["tile_bindings"] = median(bindings);
    state.counters["to_list_ms"] = median(toListMs);
    state.counters["longest_turn_ms"] = turns.longestMs();
}

BENCHMARK(BM_Turns200k_FirstIndexOnTheSmartShelf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Turns200k_SmartShelfAfterAnUnchangedPriceAnswer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Turns200k_MultiShelfRowNotPrepared)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Turns200k_BarcodeLookUp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Turns200k_SmartShelfIdsRead)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Turns200k_ShelfStripMove)->Unit(benchmark::kMillisecond)->Iterations(21)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
