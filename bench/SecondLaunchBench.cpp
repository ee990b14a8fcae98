// A second launch of the Brenmoor application that finds its 50,000-product catalogue cached:
// from the application delegate's start to the home page laid out in the window. One real first
// launch against the loopback demo backend (in this process) downloads and prepares the
// catalogue and signs the shopper in; each run then starts the SDK afresh over what that launch
// left on disk. CPU time of the whole process (the SDK's worker threads count, and so do the
// backend's few answers), median of the repetitions.
#include "AppLaunch.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace kartova;
using namespace kartova::bench;

constexpr int kProducts = 50000;

void BM_SecondLaunchToLaidOutHomePage(benchmark::State& state) {
    static FirstLaunch first(kProducts);
    for (auto _ : state) {
        startApplication();
        if (!host::DemoWalk::pumpUntil(homePageLaidOut, 60, 60)) {
            state.SkipWithError("the second launch did not reach the home page");
            break;
        }
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
    }
    state.counters["products"] = kProducts;
}

BENCHMARK(BM_SecondLaunchToLaidOutHomePage)->Apply(appRuns);

}  // namespace

BENCHMARK_MAIN();
