#pragma once

// The Brenmoor application in a benchmark's process, over a loopback demo backend: one real first
// launch downloads and prepares a generated catalogue and leaves a signed-in shopper on disk; each
// run then starts the SDK afresh over what that launch left, as a second launch does.

#include "DemoWalk.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kartova::bench {

inline std::shared_ptr<AppDelegate>& liveDelegate() {
    static std::shared_ptr<AppDelegate> delegate;
    return delegate;
}

/// Starts the SDK as the Brenmoor application on the main queue's manual clock.
inline void startApplication() {
    auto& queue = dispatch::MainQueue::shared();
    queue.setClock(std::make_shared<dispatch::ManualClock>());
    render::PangoTextMeasurer::install();
    KartovaSDK::shared().setCustomizationLayerFactory([] { return std::make_shared<BrenmoorCustomizationLayer>(); });
    auto& delegate = liveDelegate();
    delegate = std::make_shared<AppDelegate>();
    delegate->window = std::make_shared<ui::Window>();
    delegate->didFinishLaunching(Json());
}

/// Ends the running SDK as the end of its process would, leaving its files on disk.
inline void stopApplication() {
    liveDelegate().reset();
    auto& queue = dispatch::MainQueue::shared();
    queue.drain();
    foundation::finishBackgroundWork(60);
    foundation::resetSharedInstances();
    queue.reset();
    // The SDK's window lives as long as the process: a new process would start it empty, so
    // the next launch must not find this launch's screens there.
    if (const auto window = KartovaSDK::shared().window()) {
        ui::setRootViewController(*window, std::make_shared<ui::ViewController>());
    }
}

/// The home page is the shown screen, has its sections and is laid out in the window.
inline bool homePageLaidOut() {
    const auto window = KartovaSDK::shared().window();
    if (!window) return false;
    const auto layer = CustomizationLayer::current();
    const auto launch = layer ? layer->launchManager() : nullptr;
    if (!launch || launch->currentAppState() != LaunchManagerProtocol::LaunchState::inapp) return false;
    auto* home = dynamic_cast<HomePageController*>(host::DemoWalk::topScreen(*window));
    if (!home || !home->isViewLoaded() || home->homePageElements.empty()) return false;
    window->layoutIfNeeded();
    return home->collectionView && home->collectionView->frame().height() > 0;
}

inline bool cataloguePrepared() {
    const auto layer = CustomizationLayer::current();
    const auto database = layer ? layer->dataBaseManager() : nullptr;
    return database && database->dbState == DefaultDataBaseManager::DataBaseState::prepared;
}

/// The backend and the device folder of the first launch, kept for the whole program. `seed`
/// fills the shopper's account on the backend before the app first starts.
struct FirstLaunch {
    using Seed = std::function<void(demo::BackendState&, std::int64_t userId)>;

    explicit FirstLaunch(int products, const Seed& seed = {}) {
        char pattern[] = "/tmp/kartova-bench-launch-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) throw std::runtime_error("cannot make a scratch folder");
        folder = made;
        dispatch::MainQueue::shared().bindToCurrentThread();
        foundation::FileLocations::setRoot(folder / "device");
        foundation::FileLocations::setBundleResources(std::filesystem::path(KARTOVA_SOURCE_DIR) / "host" / "Resources");
        catalog_generator::CatalogSpec spec;
        spec.products = products;
        catalog_generator::writeCatalogueFolder(folder / "catalogue", spec, 1);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = std::filesystem::path(KARTOVA_SOURCE_DIR) / "tools" / "demo-backend" / "fixtures",
            .catalogueFolder = folder / "catalogue"});
        if (!backend->start()) throw std::runtime_error("the demo backend did not start");
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);
        // A signed-in shopper on a device that launched before, as sign-in leaves it.
        const auto user = backend->state().createUser("bench@example.com", "secret-1");
        if (!user) throw std::runtime_error("no shopper on the backend");
        if (seed) seed(backend->state(), *user);
        Manager::getKeychain().set(backend->state().issueToken(*user), "userToken");
        Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);
        startApplication();
        if (!host::DemoWalk::pumpUntil([] { return cataloguePrepared() && homePageLaidOut(); }, 600, 600)) {
            throw std::runtime_error("the first launch did not reach the home page with the catalogue prepared");
        }
        stopApplication();
    }
    ~FirstLaunch() {
        backend.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    FirstLaunch(const FirstLaunch&) = delete;
    FirstLaunch& operator=(const FirstLaunch&) = delete;

    std::filesystem::path folder;
    std::unique_ptr<demo::DemoBackend> backend;
};

/// How an application run is measured: CPU time of the whole process (the SDK's worker threads
/// and the backend's answers count), one run a repetition, the median of seven.
inline void appRuns(benchmark::internal::Benchmark* runs) {
    runs->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
}

/// CPU time the process has spent (ms), less what the demo backend's threads spent: the app's
/// own, as a device that reaches its backend over the network spends it.
inline double appCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    double ms = static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) * 1e-6;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream nameFile(task.path() / "comm");
        std::string name;
        if (!std::getline(nameFile, name) || name != demo::kBackendThreadName) continue;
        // The scheduler's count of the thread's time on a CPU, in nanoseconds.
        std::ifstream times(task.path() / "schedstat");
        double ns = 0;
        if (times >> ns) ms -= ns * 1e-6;
    }
    return ms;
}

}  // namespace kartova::bench
