// The store picker's map with 3,000 stores a few metres apart, at a close zoom where the
// clusterer groups nothing: each store gets a pin view of its own, themed as the store map themes
// it, through the store map's own delegate. One iteration puts all stores on the map and takes
// them off again.
#include "AppFolders.hpp"
#include "kartova/resources/BindingStore.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "maps/Annotation.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kartova;

constexpr int kStores = 3000;

void installStoreMapSettings() {
    bench::writeAppFolders(bench::scratchFolder(), "home");
}

void BM_StoreMapOfCloseStores(benchmark::State& state) {
    dispatch::MainQueue::shared().bindToCurrentThread();
    installStoreMapSettings();
    const maps::LocationCoordinate2D center{32.08, 34.78};
    auto map = std::make_shared<maps::MapView>(ui::Rect{0, 0, 375, 667});
    auto handler = std::make_shared<KovaStorePickerMapHandler>();
    map->setDelegate(handler);
    // Close in past the clusterer's last grouping zoom, over the whole square of stores.
    map->setCamera({center, 100, 0, 0}, false);
    std::vector<std::shared_ptr<maps::Annotation>> stores;
    for (int i = 0; i < kStores; ++i) {
        // A 60 x 50 grid, about half a metre apart.
        Store store;
        store.set("storeId", std::to_string(i + 1));
        store.set("storeName", "store " + std::to_string(i));
        stores.push_back(std::make_shared<ShopAnnotation>(center.latitude + (i / 60 - 25) * 0.000005,
                                                          center.longitude + (i % 60 - 30) * 0.000005, store));
    }
    auto& clusters = map->clusterManager();
    std::size_t shown = 0;
    std::size_t bound = 0;
    for (auto _ : state) {
        clusters.add(stores);
        // The map makes its annotation views in its layout pass.
        map->setNeedsLayout();
        map->layoutIfNeeded();
        shown = map->subviews().size();
        bound = BindingStore::objectCount();
        clusters.removeAll();
    }
    state.counters["views"] = static_cast<double>(shown);
    state.counters["bound"] = static_cast<double>(bound);
}
BENCHMARK(BM_StoreMapOfCloseStores)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
