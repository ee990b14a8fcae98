#pragma once

#include <filesystem>
#include <string>

namespace kartova::tools {

/// The demo's Brenmoor look as a first launch against the demo backend leaves it (theme and
/// language files in the SDK's resource folders, the theme's remote fonts and pictures in its
/// cache, the application bundle), read from the demo backend's fixtures without a network.
/// The files are written once, under `folder`; each fresh start copies them, since writing them
/// (each synced to disk) costs far more than drawing a screen.
class DemoThemeFiles {
public:
    /// Writes the files under `folder` (which must exist). Main thread.
    explicit DemoThemeFiles(std::filesystem::path folder);

    /// False when the fixtures are not there (a tool copied away from its checkout).
    bool ready() const { return ready_; }

    /// Makes `root` the SDK's home, holding a copy of the files, and switches the SDK to the
    /// theme and the texts of `language` ("en" or "he"), with the window shell's direction
    /// defaults for that language. Main thread; after a reset of the shared
    /// instances, before a screen is made.
    bool install(const std::filesystem::path& root, const std::string& language) const;

private:
    std::filesystem::path folder_;
    bool ready_ = false;
};

}  // namespace kartova::tools
