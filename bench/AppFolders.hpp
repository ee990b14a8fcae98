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

/// The SDK's home (`root`/`home`) and its bundle (`root`/"bundle"), whose settings stores are
/// property lists holding `entries` (none: empty ones).
inline void writeAppFolders(const std::filesystem::path& root, const std::string& home, std::string_view entries = {}) {
    const auto bundle = root / "bundle";
    std::filesystem::create_directories(bundle);
    foundation::FileLocations::setRoot(root / home);
    foundation::FileLocations::setBundleResources(bundle);
    for (const char* name : {"Data", "StaticData", "Downloaded", "Platform"}) {
        std::ofstream(bundle / (std::string(name) + ".plist"))
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" << entries << "</dict></plist>";
    }
}

/// Silences the SDK's printing, binds the main queue to this thread and sets up the folders;
/// returns the scratch folder.
inline std::filesystem::path installAppFolders() {
    Utilities::setPrintSink([](std::string_view) {});
    dispatch::MainQueue::shared().bindToCurrentThread();
    const auto folder = scratchFolder();
    writeAppFolders(folder, "root");
    return folder;
}

}  // namespace kartova::bench
