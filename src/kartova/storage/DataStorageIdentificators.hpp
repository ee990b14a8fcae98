#pragma once

#include <optional>
#include <string_view>

namespace kartova {

/// The four settings stores, each one property list of the property-list store. The raw value is
/// the list's file name; the numbers are the stores' identifiers.
enum class DataStorageIdentificators : int {
    data = 0,        // "Data": session and per-user values, emptied by every cache clearing
    staticData = 1,  // "StaticData": flags that outlive a cache reset and a change of retailer
    downloaded = 2,  // "Downloaded": catalogue database version marks
    platform = 3,    // "Platform": the saved platform configuration
};

std::string_view toString(DataStorageIdentificators identificator);
std::optional<DataStorageIdentificators> dataStorageIdentificatorsFromString(std::string_view text);

}  // namespace kartova
