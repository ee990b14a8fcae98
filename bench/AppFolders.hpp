#pragma once

// The app's folders for a benchmark that drives screens: a root and a bundle in the run's scratch
// folder, with the empty property lists the SDK reads at start.

#include "BenchSupport.hpp"

#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kartova::bench {

/// Silences the SDK's printing, binds the main queue to this thread and sets up the folders;
/// returns the scratch folder.
inline std::filesystem::path installAppFolders() {
    Utilities::setPrintSink([](std::string_view) {});
    dispatch::MainQueue::shared().bindToCurrentThread();
    const auto folder = scratchFolder();
    const auto bundle = folder / "bundle";
    std::filesystem::create_directories(bundle);
    foundation::FileLocations::setRoot(folder / "root");
    foundation::FileLocations::setBundleResources(bundle);
    for (const char* name : {"Data", "StaticData", "Downloaded", "Platform"}) {
        std::ofstream(bundle / (std::string(name) + ".plist"))
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>)";
    }
    return folder;
}

}  // namespace kartova::bench
