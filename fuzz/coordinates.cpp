// Store coordinates: catalogue cells read as numbers, then the stores on the store picker's map
// (the visible rectangle that shows them all, and the clusters that hold them). Each line of
// the input is one store, "latitude,longitude".
#include "FuzzTarget.hpp"

#include "kartova/catalog/CellText.hpp"

#include "dispatch/MainQueue.hpp"
#include "maps/Annotation.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace coordinates_harness {
namespace {

void initialize() { kartova::dispatch::MainQueue::shared().bindToCurrentThread(); }

int run(const std::uint8_t* data, std::size_t size) {
    using namespace kartova;
    std::string_view input = fuzz::text(data, size);
    std::vector<std::shared_ptr<maps::Annotation>> stores;
    bool allClose = true;
    std::optional<maps::LocationCoordinate2D> first;
    while (!input.empty() && stores.size() < 64) {
        const auto end = input.find('\n');
        const auto line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        const auto comma = line.find(',');
        if (comma == std::string_view::npos) continue;
        const auto latitude = cell::parseDouble(line.substr(0, comma));
        const auto longitude = cell::parseDouble(line.substr(comma + 1));
        if (!latitude || !longitude) continue;
        if (!std::isfinite(*latitude) || !std::isfinite(*longitude)) std::abort();  // a cell is a finite number
        const maps::LocationCoordinate2D at{*latitude, *longitude};
        if (maps::isValid(at)) {
            if (!first) first = at;
            allClose = allClose && std::abs(at.latitude) < 80 && std::abs(at.latitude - first->latitude) < 0.5 &&
                       std::abs(at.longitude - first->longitude) < 0.5;
        }
        stores.push_back(std::make_shared<maps::PointAnnotation>(at));
    }
    auto map = std::make_shared<maps::MapView>(ui::Rect{0, 0, 375, 667});
    auto& clusters = map->clusterManager();
    clusters.add(stores);
    map->showAnnotations(stores, false);
    clusters.updateIfNeeded();
    const auto visible = map->visibleMapRect();
    if (!std::isfinite(visible.origin.x) || !std::isfinite(visible.origin.y) || !std::isfinite(visible.size.width) ||
        !std::isfinite(visible.size.height)) {
        std::abort();
    }
    // Stores close together are all on the map once it shows them, whatever else is in the list.
    if (first && allClose) {
        for (const auto& store : stores) {
            if (maps::isValid(store->coordinate()) && !clusters.clusterContaining(*store)) std::abort();
        }
    }
    // The layout passes and animations the map queued hold its views: run them out, or every
    // input's map stays.
    map.reset();
    dispatch::MainQueue::shared().drain();
    return 0;
}

}  // namespace
}  // namespace coordinates_harness

KARTOVA_FUZZ_TARGET(coordinates, coordinates_harness::run, coordinates_harness::initialize)
