#pragma once

#include "foundation/FileLocations.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace kartova::test {

/// Makes `bundle` the application bundle's resource folder and puts the four empty settings
/// lists in it, as a shipped application has them; the settings stores copy them into the
/// documents folder on first use.
inline void installEmptySettingsBundle(const std::filesystem::path& bundle) {
    foundation::FileLocations::setBundleResources(bundle);
    for (const char* name : {"Data", "StaticData", "Downloaded", "Platform"}) {
        std::ofstream(bundle / (std::string(name) + ".plist"))
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>)";
    }
}

}  // namespace kartova::test
