// The theme's pictures checked again over their cached copies, as a second launch and a sign-out
// load the retailer's themes again: in the running Brenmoor application over the in-process demo
// backend, the preloader's batch on the main queue, from its start until it reports the themes in
// (every picture cached, no request). `ours_ms` is the main thread's CPU time in that turn, held
// to the 16 ms of one frame (a run over it is an error); its floor (`floor_ms`) reads the same
// cached files and nothing more, and `decode_ms` decodes each of them, as the check did before.
//
// `BM_FirstLaunchPreloadWallTime`: the same batch with nothing cached, its wall time from its
// start until it reports the themes in, with the HTTP sessions' connection cap per host
// (`capped_ms`) and without it (`uncapped_ms`), the two in turn in each iteration; medians.
//
// `BM_ThemePicturesFetched`: the same batch with nothing cached, as a first launch fetches the
// pictures from the backend: the main thread's longest turn from the batch's start until it
// reports the themes in (`longest_turn_ms`, held to a frame), then the splash banner's look-up
// (`banner_lookup_ms`, held to a frame too: the picture decoded as it was fetched is taken as it
// is) beside decoding the banner's file (`banner_decode_ms`, what the look-up did before).
#include "AppLaunch.hpp"

#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ResourcePreoloader.hpp"
#include "kartova/keys/ThemeKeysLaunch.hpp"
#include "dispatch/MainQueue.hpp"
#include "net/Session.hpp"
#include "ui/images/Image.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <typename Work>
double medianMs(Work&& work) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const double start = threadCpuMs();
        work();
        runs.push_back(threadCpuMs() - start);
    }
    return median(std::move(runs));
}

/// Starts the application and pumps it to its laid-out home page with the catalogue prepared;
/// false, the application stopped and the run marked, when it does not get there.
bool launchToHomePage(benchmark::State& state) {
    startApplication();
    if (host::DemoWalk::pumpUntil([] { return homePageLaidOut() && cataloguePrepared(); }, 60, 120)) return true;
    stopApplication();
    state.SkipWithError("the launch did not reach the home page");
    return false;
}

void BM_ThemePicturesCheckedOverTheirCache(benchmark::State& state) {
    static FirstLaunch first(kProducts);
    if (!launchToHomePage(state)) return;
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

/// The main thread's CPU time of its longest turn while watched: one task of the main queue, or
/// what runs between two of them.
class LongestTurn {
public:
    LongestTurn() : id_(dispatch::MainQueue::shared().addTurnObserver([this] { ended(); })), last_(threadCpuMs()) {}
    ~LongestTurn() { dispatch::MainQueue::shared().removeTurnObserver(id_); }
    LongestTurn(const LongestTurn&) = delete;
    LongestTurn& operator=(const LongestTurn&) = delete;
    double stopMs() {
        ended();
        return longest_;
    }

private:
    void ended() {
        const double now = threadCpuMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    dispatch::MainQueue::ObserverId id_;
    double last_;
    double longest_ = 0;
};

void BM_ThemePicturesFetched(benchmark::State& state) {
    static FirstLaunch first(kProducts);
    if (!launchToHomePage(state)) return;
    const auto urls = ResourcePreoloader().resourcesUrls(true);
    double longest = 0, lookup = 0;
    for (auto _ : state) {
        // A device that has fetched nothing yet: no file, no picture in memory.
        RemoteResourceManager::removeAllCachedFiles();
        RemoteResourceManager::cacheManager().removeAllImages();
        ResourcePreoloader preloader;
        Finished delegate;
        preloader.prepare(&delegate);
        double turn = 0;
        {
            LongestTurn turns;
            preloader.downloadMandatoryResources();
            if (!host::DemoWalk::pumpUntil([&] { return delegate.finished || delegate.failed; }, 30, 60) || delegate.failed) {
                state.SkipWithError(delegate.failed ? "the batch failed" : "the batch did not report the themes in");
                break;
            }
            turn = turns.stopMs();
        }
        const double start = threadCpuMs();
        const auto image = ResourceManager::shared().UIImageBy(keys::theme::SplashBanner::bannerImage, false);
        const double looked = threadCpuMs() - start;
        if (!image) {
            state.SkipWithError("no splash banner picture");
            break;
        }
        longest = std::max(longest, turn);
        lookup = std::max(lookup, looked);
        if (turn > kFrameMs || looked > kFrameMs) {
            state.SkipWithError(("a turn took " + std::to_string(std::max(turn, looked)) + " ms of the main thread").c_str());
            break;
        }
    }
    state.counters["longest_turn_ms"] = longest;
    state.counters["banner_lookup_ms"] = lookup;
    // The banner's file: the largest of the cached PNG pictures.
    std::optional<std::string> largest;
    for (const auto& url : urls) {
        auto data = RemoteResourceManager::getCachedData(url);
        if (data && data->starts_with("\x89PNG") && (!largest || data->size() > largest->size())) largest = std::move(data);
    }
    if (largest) {
        state.counters["banner_decode_ms"] = medianMs([&] {
            const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(largest->data()), largest->size());
            benchmark::DoNotOptimize(ui::Image::decode(bytes));
        });
    }
    stopApplication();
}

BENCHMARK(BM_ThemePicturesFetched)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FirstLaunchPreloadWallTime(benchmark::State& state) {
    static FirstLaunch first(kProducts);
    if (!launchToHomePage(state)) return;
    std::vector<double> capped, uncapped;
    for (auto _ : state) {
        for (const bool cap : {false, true}) {
            net::Session::overrideMaximumConnectionsPerHost(cap ? std::nullopt : std::optional<std::size_t>(0));
            // The backend closes a connection after a second without a request: each run starts
            // with none open, as a first launch does.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            RemoteResourceManager::removeAllCachedFiles();
            RemoteResourceManager::cacheManager().removeAllImages();
            ResourcePreoloader preloader;
            Finished delegate;
            preloader.prepare(&delegate);
            const auto start = std::chrono::steady_clock::now();
            preloader.downloadMandatoryResources();
            if (!host::DemoWalk::pumpUntil([&] { return delegate.finished || delegate.failed; }, 60, 120) ||
                delegate.failed) {
                state.SkipWithError(delegate.failed ? "the batch failed" : "the batch did not report the themes in");
                break;
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            (cap ? capped : uncapped).push_back(took.count());
        }
    }
    net::Session::overrideMaximumConnectionsPerHost(std::nullopt);
    state.counters["capped_ms"] = median(capped);
    state.counters["uncapped_ms"] = median(uncapped);
    state.counters["files"] = static_cast<double>(ResourcePreoloader().resourcesUrls(true).size());
    stopApplication();
}

BENCHMARK(BM_FirstLaunchPreloadWallTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
