// A launch of the Brenmoor application over its cached 200,000-product catalogue, walked as a
// shopper does to the first smart shelf shown: the launch to the laid-out home page, the home page
// until its go-shopping button can be tapped, and the tap until the shelf shows every available
// product. One real first launch against the loopback demo backend (in this process) downloads
// and prepares the catalogue; each run then starts the SDK afresh over what it left on disk.
//
// The figure that matters is the main thread's longest turn (`longest_turn_ms`, CPU time of one
// task of the main queue or the code between two of them): every turn must fit one frame. The
// `<step>_ms` counters say the longest turn within each step; the Time column is the whole walk.
// A run whose go-shopping tap takes more than a frame is an error.
#include "AppLaunch.hpp"

#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <string>

namespace {

using namespace kartova;
using namespace kartova::bench;

constexpr int kProducts = 200000;
/// One frame of a 60 Hz screen.
constexpr double kFrameMs = 16.0;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

enum Step { launch, homePage, goShopping, stepCount };
constexpr std::array<const char*, stepCount> kStepNames = {"launch_ms", "home_page_ms", "go_shopping_ms"};

/// The main thread's CPU time of its longest turn in each step. The main queue drops its
/// observers when the application stops, so each run watches anew.
class TurnsBySteps {
public:
    void watch() {
        id_ = dispatch::MainQueue::shared().addTurnObserver([this] { turnEnded(); });
        last_ = threadCpuSeconds();
    }
    void enter(Step step) {
        turnEnded();
        step_ = step;
    }
    void stop() {
        turnEnded();
        dispatch::MainQueue::shared().removeTurnObserver(id_);
    }
    double longestMs(Step step) const { return longest_[step] * 1000; }
    double longestMs() const { return *std::max_element(longest_.begin(), longest_.end()) * 1000; }

private:
    void turnEnded() {
        const double now = threadCpuSeconds();
        longest_[step_] = std::max(longest_[step_], now - last_);
        last_ = now;
    }
    dispatch::MainQueue::ObserverId id_ = 0;
    Step step_ = launch;
    double last_ = 0;
    std::array<double, stepCount> longest_{};
};

std::shared_ptr<ui::Window> window() { return KartovaSDK::shared().window(); }

template <typename Screen>
Screen* shownScreen() {
    const auto shown = window();
    return shown ? dynamic_cast<Screen*>(host::DemoWalk::topScreen(*shown)) : nullptr;
}

/// The go-shopping button once the shopper can tap it (on, and no longer animating).
StagedProgressButton* tappableGoShopping() {
    auto* home = shownScreen<HomePageController>();
    if (!home || !home->goShoppingView) return nullptr;
    const auto& button = *home->goShoppingView;
    return button.isUserInteractionEnabled() && !button.isAnimatingWithoutInteraction() ? home->goShoppingView.get()
                                                                                         : nullptr;
}

/// The shelf on top, showing the smart shelf's products, laid out.
bool smartShelfShown() {
    auto* shelf = shownScreen<ShelfViewController>();
    if (!shelf || !shelf->isViewLoaded()) return false;
    const auto& provider = shelf->dataManager.shelfProvider();
    if (!provider || provider->type != ShelfProviderType::SmartShelf || shelf->dataManager.itemsCount() == 0) return false;
    window()->layoutIfNeeded();
    return !shelf->getCentralProductID().empty();
}

// The shopper's language, as the backend's configuration lists it first: English, or Hebrew
// (right to left, the strip starts at the end of the shelf).
void BM_LaunchToFirstSmartShelf200k(benchmark::State& state) {
    static FirstLaunch first(kProducts);
    const bool hebrew = state.range(0) != 0;
    first.backend->state().setLanguages(hebrew ? "he,en" : "en,he");
    std::int64_t shown = 0;
    for (auto _ : state) {
        TurnsBySteps turns;
        turns.watch();
        startApplication();
        bool reached = host::DemoWalk::pumpUntil([] { return homePageLaidOut() && cataloguePrepared(); }, 60, 120);
        turns.enter(homePage);
        StagedProgressButton* button = nullptr;
        reached = reached && host::DemoWalk::pumpUntil([&] { return (button = tappableGoShopping()) != nullptr; }, 30, 60);
        turns.enter(goShopping);
        if (reached) ui::TouchDriver(window()).tap(*button);
        reached = reached && host::DemoWalk::pumpUntil(smartShelfShown, 10, 60);
        turns.stop();
        if (!reached) {
            stopApplication();
            state.SkipWithError("the walk did not reach the smart shelf");
            break;
        }
        // The tap only brings forward the shelf the home page built behind it: one frame at most.
        if (turns.longestMs(goShopping) > kFrameMs) {
            stopApplication();
            state.SkipWithError(("the go-shopping tap's turn took " + std::to_string(turns.longestMs(goShopping)) +
                                 " ms, more than a frame").c_str());
            break;
        }
        shown = shownScreen<ShelfViewController>()->dataManager.itemsCount();
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        for (int step = 0; step < stepCount; ++step) {
            const auto s = static_cast<Step>(step);
            state.counters[kStepNames[step]] = std::max(state.counters[kStepNames[step]].value, turns.longestMs(s));
        }
        state.counters["longest_turn_ms"] = std::max(state.counters["longest_turn_ms"].value, turns.longestMs());
    }
    state.counters["products"] = static_cast<double>(shown);
}

BENCHMARK(BM_LaunchToFirstSmartShelf200k)
    ->ArgName("hebrew")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->UseRealTime()
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
