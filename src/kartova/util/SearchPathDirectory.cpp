#include "kartova/util/SearchPathDirectory.hpp"

#include "foundation/FileLocations.hpp"

namespace kartova {

std::filesystem::path pathForDirectory(SearchPathDirectory directory) {
    switch (directory) {
        case SearchPathDirectory::documentDirectory: return foundation::FileLocations::documents();
        case SearchPathDirectory::libraryDirectory: return foundation::FileLocations::library();
        case SearchPathDirectory::cachesDirectory: return foundation::FileLocations::caches();
    }
    return foundation::FileLocations::documents();
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace kartova
