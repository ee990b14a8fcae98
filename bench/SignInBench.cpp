// The sign-in screen coming up in the Brenmoor application over the in-process demo backend,
// until the walk-through's phone page is shown laid out with its number field taking the keyboard.
//
// `BM_FirstLaunchToSignIn`: a device's first launch (the catalogue downloaded) through the splash
// to the phone page, each run in a new process forked from this one before it started any thread,
// so that whatever the screen loads for the first time in a process counts, as on a shopper's first
// launch. `sign_in_turn_ms` is the main thread's CPU time of the longest turn from the one that opens
// the sign-in screen until the page is shown, held to the 16 ms of one frame (a run over it is an
// error); `splash_turn_ms` the longest before it, after the launch's own turn. It runs first: a
// process that started threads cannot be forked safely.
//
// `BM_SignOutToSignIn`: a signed-in shopper's home page, then the sign-out the settings' question
// confirms, until the phone page is shown: the main thread's longest turn (`longest_turn_ms`, held to
// a frame). `hebrew:1` walks each road in Hebrew, right to left.
#include "AppLaunch.hpp"
#include "BenchSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "dispatch/MainQueue.hpp"
#include "security/Keychain.hpp"
#include "ui/views/Responder.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kartova;
using namespace kartova::bench;

constexpr int kSignInBenchProducts = 5000;
/// One frame of a 60 Hz screen.
constexpr double kSignInBenchFrameMs = 16.0;

double signInBenchCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool signInScreenOpened() {
    const auto layer = CustomizationLayer::current();
    const auto launch = layer ? layer->launchManager() : nullptr;
    return launch && launch->currentAppState() == LaunchManagerProtocol::LaunchState::loginView;
}

/// The longest turn before the sign-in screen was opened, and the longest from the turn that
/// opened it on.
class SignInTurns {
public:
    void watch() {
        last_ = signInBenchCpuSeconds();
        id_ = dispatch::MainQueue::shared().addTurnObserver([this] {
            const double now = signInBenchCpuSeconds();
            auto& longest = signInScreenOpened() ? signIn_ : splash_;
            longest = std::max(longest, now - last_);
            last_ = now;
        });
    }
    /// What ran since the last turn was the launch's own turn.
    void launchEnded() { last_ = signInBenchCpuSeconds(); }
    void stop() { dispatch::MainQueue::shared().removeTurnObserver(id_); }
    double signInMs() const { return signIn_ * 1000; }
    double splashMs() const { return splash_ * 1000; }

private:
    dispatch::MainQueue::ObserverId id_ = 0;
    double last_ = 0;
    double signIn_ = 0;
    double splash_ = 0;
};

/// The phone page on show, its view laid out and its number field taking the keyboard.
bool phonePageShown() {
    const auto window = KartovaSDK::shared().window();
    if (!window || !signInScreenOpened()) return false;
    auto* top = host::DemoWalk::topScreen(*window);
    auto* login = dynamic_cast<LoginViewController*>(top);
    if (!login) return false;
    const auto phone = std::dynamic_pointer_cast<LoginPhoneScreen>(login->currentPage());
    if (!phone || !phone->isViewLoaded() || !phone->numberField) return false;
    window->layoutIfNeeded();
    return login->view().isUserInteractionEnabled() && phone->numberField->isFirstResponder() &&
           phone->numberField->frame().width() > 0;
}

/// What a launch in a process of its own measured, sent back to the benchmark's process.
struct SignInBenchChildRun {
    int reached = 0;
    double signInMs = 0;
    double splashMs = 0;
};

int signInBenchThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return 0;
}

/// A device's first launch, in a new process: nothing is loaded, measured or cached before it.
SignInBenchChildRun signInBenchFirstLaunch(const std::filesystem::path& folder, const std::filesystem::path& catalogue,
                                           bool hebrew) {
    dispatch::MainQueue::shared().bindToCurrentThread();
    foundation::FileLocations::setRoot(folder / "device");
    foundation::FileLocations::setBundleResources(std::filesystem::path(KARTOVA_SOURCE_DIR) / "host" / "Resources");
    demo::DemoBackend backend(demo::BackendOptions{
        .dataFolder = std::filesystem::path(KARTOVA_SOURCE_DIR) / "tools" / "demo-backend" / "fixtures",
        .catalogueFolder = catalogue});
    if (!backend.start()) return {};
    backend.state().setLanguages(hebrew ? "he,en" : "en,he");
    ::setenv("KARTOVA_BACKEND_HOST", backend.baseURL().c_str(), 1);
    SignInTurns turns;
    turns.watch();
    startApplication();
    turns.launchEnded();
    const bool reached = host::DemoWalk::pumpUntil(phonePageShown, 120, 240);
    turns.stop();
    return {reached ? 1 : 0, turns.signInMs(), turns.splashMs()};
}

// Each run is a new process (forked before this one started any thread), as a shopper's first
// launch is: what the sign-in screen loads for the first time in the process counts.
void BM_FirstLaunchToSignIn(benchmark::State& state) {
    static const std::filesystem::path catalogue = [] {
        const auto folder = scratchFolder() / "sign-in-catalogue";
        std::filesystem::remove_all(folder);
        catalog_generator::CatalogSpec spec;
        spec.products = kSignInBenchProducts;
        catalog_generator::writeCatalogueFolder(folder, spec, 1);
        return folder;
    }();
    const bool hebrew = state.range(0) != 0;
    if (signInBenchThreadCount() != 1) {
        state.SkipWithError("a new launch's process is forked from one thread only: run this benchmark first");
        return;
    }
    double longest = 0;
    double splash = 0;
    int run = 0;
    for (auto _ : state) {
        const auto device = scratchFolder() / ("sign-in-device-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
        std::filesystem::remove_all(device);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            const auto measured = signInBenchFirstLaunch(device, catalogue, hebrew);
            const auto written = ::write(pipeEnds[1], &measured, sizeof measured);
            ::_exit(written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        SignInBenchChildRun measured;
        const auto got = child > 0 ? ::read(pipeEnds[0], &measured, sizeof measured) : -1;
        ::close(pipeEnds[0]);
        if (child > 0) ::waitpid(child, nullptr, 0);
        std::filesystem::remove_all(device);
        if (got != static_cast<ssize_t>(sizeof measured) || !measured.reached) {
            state.SkipWithError("the first launch did not reach the sign-in screen's phone page");
            break;
        }
        longest = std::max(longest, measured.signInMs);
        splash = std::max(splash, measured.splashMs);
        if (measured.signInMs > kSignInBenchFrameMs) {
            state.SkipWithError(("the sign-in screen's longest turn took " + std::to_string(measured.signInMs) +
                                 " ms, more than a frame")
                                    .c_str());
            break;
        }
    }
    state.counters["sign_in_turn_ms"] = longest;
    state.counters["splash_turn_ms"] = splash;
}

/// The home page of a signed-in shopper on show, then the settings' sign-out as the shopper
/// confirms it: from that turn until the phone page is shown.
void BM_SignOutToSignIn(benchmark::State& state) {
    static std::int64_t shopper = 0;
    static FirstLaunch first(kSignInBenchProducts, [](demo::BackendState&, std::int64_t user) { shopper = user; });
    // What the first launch left, put back before each run: the sign-out wipes it.
    static const std::filesystem::path signedIn = [] {
        const auto kept = first.folder / "signed-in-device";
        std::filesystem::copy(first.folder / "device", kept, std::filesystem::copy_options::recursive);
        return kept;
    }();
    const bool hebrew = state.range(0) != 0;
    first.backend->state().setLanguages(hebrew ? "he,en" : "en,he");
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(first.folder / "device");
        std::filesystem::copy(signedIn, first.folder / "device", std::filesystem::copy_options::recursive);
        // The server ended the last run's session.
        Manager::getKeychain().set(first.backend->state().issueToken(shopper), "userToken");
        startApplication();
        const bool home = host::DemoWalk::pumpUntil([] { return cataloguePrepared() && homePageLaidOut(); }, 60, 120);
        host::DemoWalk::pumpUntil([] { return false; }, 2, 10);
        state.ResumeTiming();
        if (!home) {
            stopApplication();
            state.SkipWithError("the launch did not reach the home page");
            break;
        }
        double last = signInBenchCpuSeconds();
        double turn = 0;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const double now = signInBenchCpuSeconds();
            turn = std::max(turn, now - last);
            last = now;
        });
        dispatch::MainQueue::shared().async([] {
            if (const auto profile = CustomizationLayer::current()->profileCustomizationLayer()) profile->logout();
        });
        const bool reached = host::DemoWalk::pumpUntil(phonePageShown, 60, 120);
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        if (!reached) {
            state.SkipWithError("signing out did not reach the sign-in screen's phone page");
            break;
        }
        longest = std::max(longest, turn * 1000);
        if (turn * 1000 > kSignInBenchFrameMs) {
            state.SkipWithError(("signing out's longest turn took " + std::to_string(turn * 1000) + " ms, more than a frame")
                                    .c_str());
            break;
        }
    }
    state.counters["longest_turn_ms"] = longest;
}

BENCHMARK(BM_FirstLaunchToSignIn)
    ->ArgName("hebrew")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->DisplayAggregatesOnly(true);

BENCHMARK(BM_SignOutToSignIn)
    ->ArgName("hebrew")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
