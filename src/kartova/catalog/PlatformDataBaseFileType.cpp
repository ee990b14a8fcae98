#include "kartova/catalog/PlatformDataBaseFileType.hpp"

namespace kartova {

std::string PlatformDataBaseFileType::description() const {
    switch (kind) {
    case Kind::catalog: return "catalog(catalogVersion: \"" + payload + "\")";
    case Kind::inventory: return "inventory(storeID: \"" + payload + "\")";
    case Kind::inventoryUpdate: return "inventoryUpdate(storeID: \"" + payload + "\")";
    case Kind::root: return "root";
    case Kind::catalogUpdate: return "catalogUpdate";
    }
    return {};
}

}  // namespace kartova
