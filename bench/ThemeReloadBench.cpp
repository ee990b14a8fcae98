// The theme's pictures checked again over their cached copies, as a second launch and a sign-out
// load the retailer's themes again: in the running Brenmoor application over the in-process demo
// backend, the preloader's batch on the main queue, from its start until it reports the themes in
// (every picture cached, no request). `ours_ms` is the main thread's CPU time in that turn, held
// to the 16 ms of one frame (a run over it is an error); its floor (`floor_ms`) reads the same
// cached files and nothing more, and `decode_ms` decodes each of them, as the check did before.
#include "AppLaunch.hpp"

#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ResourcePreoloader.hpp"
#include "ui/images/Image.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace kartova;
using namespace kartova::bench;

constexpr int kProducts = 5000;
/// One frame of a 60 Hz screen.
constexpr double kFrameMs = 16.0;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) * 1e-6;
}

class Finished final : public PreloadDelegate {
public:
    void didFinishDownloadingMandatoryResources() override { finished = true; }
    void didFinishDownloadingNoMandatoryResources() override {}
    void didProgress(float) override {}
    void didFail() override { failed = true; }
    bool finished = false;
    bool failed = false;
};

template <typename Work>
double medianMs(Work&& work) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const double start = threadCpuMs();
        work();
        runs.push_back(threadCpuMs() - start);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void BM_ThemePicturesCheckedOverTheirCache(benchmark::State& state) {
    static FirstLaunch first(kProducts);
    startApplication();
    if (!host::DemoWalk::pumpUntil([] { return homePageLaidOut() && cataloguePrepared(); }, 60, 120)) {
        stopApplication();
        state.SkipWithError("the launch did not reach the home page");
        return;
    }
    const auto urls = ResourcePreoloader().resourcesUrls(true);
    std::vector<std::string> cached;
    for (const auto& url : urls) {
        if (auto data = RemoteResourceManager::getCachedData(url)) cached.push_back(url);
    }
    if (urls.empty() || cached.size() != urls.size()) {
        stopApplication();
        state.SkipWithError("the theme's pictures are not all cached");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        ResourcePreoloader preloader;
        Finished delegate;
        preloader.prepare(&delegate);
        const double start = threadCpuMs();
        preloader.downloadMandatoryResources();
        const double turn = threadCpuMs() - start;
        if (!host::DemoWalk::pumpUntil([&] { return delegate.finished || delegate.failed; }, 10, 30) || delegate.failed) {
            state.SkipWithError("the batch did not report the themes in");
            break;
        }
        longest = std::max(longest, turn);
        if (turn > kFrameMs) {
            state.SkipWithError(("the batch took " + std::to_string(turn) + " ms of the main thread").c_str());
            break;
        }
    }
    state.counters["ours_ms"] = longest;
    state.counters["floor_ms"] = medianMs([&] {
        for (const auto& url : cached) benchmark::DoNotOptimize(RemoteResourceManager::getCachedData(url));
    });
    state.counters["decode_ms"] = medianMs([&] {
        for (const auto& url : cached) {
            const auto data = RemoteResourceManager::getCachedData(url);
            const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data->data()), data->size());
            benchmark::DoNotOptimize(ui::Image::decode(bytes));
        }
    });
    state.counters["files"] = static_cast<double>(cached.size());
    stopApplication();
}

BENCHMARK(BM_ThemePicturesCheckedOverTheirCache)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
