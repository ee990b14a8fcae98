#include "kartova/storage/ManagerStoreDistance.hpp"

#include "kartova/storage/ManagerStoreQueries.hpp"

#include "location/Location.hpp"

#include <algorithm>
#include <cstdio>

namespace kartova::Manager {

std::vector<StoreDistance> sortShopsByDistance(const std::vector<std::string>& parameters,
                                               const std::optional<std::vector<std::int64_t>>& storeTypes) {
    auto stores = DBGetAllStores(parameters, storeTypes);
    std::vector<StoreDistance> result;
    result.reserve(stores.size());
    const auto here = location::LocationManager().location();
    if (!here) {
        for (auto& store : stores) result.push_back({"0.0", std::move(store)});
        return result;
    }
    std::vector<std::pair<double, StoreDistance>> measured;
    measured.reserve(stores.size());
    for (auto& store : stores) {
        const location::Location at(store.storeLatitude(), store.storeLongitude());
        const double kilometres = at.distance(*here) / 1000.0;
        char label[64];
        std::snprintf(label, sizeof label, "%.1f", kilometres);
        measured.push_back({kilometres, {label, std::move(store)}});
    }
    std::stable_sort(measured.begin(), measured.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [kilometres, entry] : measured) result.push_back(std::move(entry));
    return result;
}

}  // namespace kartova::Manager
