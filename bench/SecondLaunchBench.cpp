// A second launch of the Brenmoor application that finds its 50,000-product catalogue cached:
// from the application delegate's start to the home page laid out in the window. One real first
// launch against the loopback demo backend (in this process) downloads and prepares the
// catalogue and signs the shopper in; each run then starts the SDK afresh over what that launch
// left on disk. CPU time of the whole process (the SDK's worker threads count, and so do the
// backend's few answers), median of the repetitions.
#include "DemoWalk.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/SlotInterfaces.hpp"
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace kartova;
namespace gen = catalog_generator;

constexpr int kProducts = 50000;

std::shared_ptr<AppDelegate>& liveDelegate() {
    static std::shared_ptr<AppDelegate> delegate;
    return delegate;
}

void startApplication() {
    auto& queue = dispatch::MainQueue::shared();
    queue.setClock(std::make_shared<dispatch::ManualClock>());
    render::PangoTextMeasurer::install();
    KartovaSDK::shared().setCustomizationLayerFactory([] { return std::make_shared<BrenmoorCustomizationLayer>(); });
    auto& delegate = liveDelegate();
    delegate = std::make_shared<AppDelegate>();
    delegate->window = std::make_shared<ui::Window>();
    delegate->didFinishLaunching(Json());
}

void stopApplication() {
    liveDelegate().reset();
    auto& queue = dispatch::MainQueue::shared();
    queue.drain();
    foundation::finishBackgroundWork(60);
    foundation::resetSharedInstances();
    queue.reset();
    // The SDK's window lives as long as the process: a new process would start it empty, so
    // the next launch must not find this launch's home page there.
    if (const auto window = KartovaSDK::shared().window()) {
        ui::setRootViewController(*window, std::make_shared<ui::ViewController>());
    }
}

bool homePageLaidOut() {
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

bool cataloguePrepared() {
    const auto layer = CustomizationLayer::current();
    const auto database = layer ? layer->dataBaseManager() : nullptr;
    return database && database->dbState == DefaultDataBaseManager::DataBaseState::prepared;
}

// The backend and the device folder of the first launch, kept for the whole program.
struct FirstLaunch {
    FirstLaunch() {
        char pattern[] = "/tmp/kartova-bench-launch-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) throw std::runtime_error("cannot make a scratch folder");
        folder = made;
        dispatch::MainQueue::shared().bindToCurrentThread();
        foundation::FileLocations::setRoot(folder / "device");
        foundation::FileLocations::setBundleResources(std::filesystem::path(KARTOVA_SOURCE_DIR) / "host" / "Resources");
        gen::CatalogSpec spec;
        spec.products = kProducts;
        gen::writeCatalogueFolder(folder / "catalogue", spec, 1);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = std::filesystem::path(KARTOVA_SOURCE_DIR) / "tools" / "demo-backend" / "fixtures",
            .catalogueFolder = folder / "catalogue"});
        if (!backend->start()) throw std::runtime_error("the demo backend did not start");
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);
        // A signed-in shopper on a device that launched before, as sign-in leaves it.
        const auto user = backend->state().createUser("bench@example.com", "secret-1");
        if (!user) throw std::runtime_error("no shopper on the backend");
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
    std::filesystem::path folder;
    std::unique_ptr<demo::DemoBackend> backend;
};

void BM_SecondLaunchToLaidOutHomePage(benchmark::State& state) {
    static FirstLaunch first;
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

BENCHMARK(BM_SecondLaunchToLaidOutHomePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
