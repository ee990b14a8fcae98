#pragma once

#include "kartova/storage/catalog/Store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// A store with its distance label.
struct StoreDistance {
    std::string km;
    Store shop;
};

namespace Manager {

/// The stores matching `parameters` and `storeTypes` (DBGetAllStores), nearest to the device's last known
/// location first (equal distances keep the query's order), each labelled with its distance in
/// kilometres to one decimal, as the "km" beside it says. Without a location: every store
/// labelled "0.0", in query order.
std::vector<StoreDistance> sortShopsByDistance(const std::vector<std::string>& parameters,
                                               const std::optional<std::vector<std::int64_t>>& storeTypes);

}  // namespace Manager
}  // namespace kartova
