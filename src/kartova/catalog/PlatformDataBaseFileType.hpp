#pragma once

#include <string>

namespace kartova {

/// Kind (and folder) of a catalogue file: a full catalogue of one version, a store's full or
/// update inventory, the folder of all catalogue versions, or the CSV files of a catalogue update.
struct PlatformDataBaseFileType {
    enum class Kind { catalog, inventory, inventoryUpdate, root, catalogUpdate };

    Kind kind = Kind::root;
    /// The catalogue version (catalog) or the store id (inventory, inventoryUpdate).
    std::string payload;

    static PlatformDataBaseFileType catalog(std::string catalogVersion) {
        return {Kind::catalog, std::move(catalogVersion)};
    }
    static PlatformDataBaseFileType inventory(std::string storeID) { return {Kind::inventory, std::move(storeID)}; }
    static PlatformDataBaseFileType inventoryUpdate(std::string storeID) {
        return {Kind::inventoryUpdate, std::move(storeID)};
    }
    static PlatformDataBaseFileType root() { return {Kind::root, {}}; }
    static PlatformDataBaseFileType catalogUpdate() { return {Kind::catalogUpdate, {}}; }

    /// The case with its payload, for log lines: `catalog(catalogVersion: "12")`.
    std::string description() const;

    bool operator==(const PlatformDataBaseFileType&) const = default;
};

}  // namespace kartova
